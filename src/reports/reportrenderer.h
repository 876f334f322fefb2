#pragma once
// Paints prepared pages with QPainter: the one renderer behind the preview,
// the printer and PDF.
#include "reports/preparedreport.h"

class QPainter;
class QPagedPaintDevice;

// Paints a page with its top-left corner at the painter's origin, scaled so that
// one millimetre is dotsPerMm device pixels. Fonts follow the device's resolution,
// which the caller keeps equal to dotsPerMm * 25.4 dots per inch.
void RenderPreparedPage(QPainter& painter, const PreparedPage& page, double dotsPerMm);

// Paints the pages [first, last] (0-based) onto a paged device (QPrinter,
// QPdfWriter), one device page per report page, each in its own size.
// Returns false when the painter cannot start (device not writable).
bool RenderPreparedReport(QPagedPaintDevice& device, const PreparedReport& report, int first = 0, int last = -1);
