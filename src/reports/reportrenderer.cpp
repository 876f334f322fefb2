/*
 * Turns prepared pages, whose items carry geometry in millimetres, into QPainter calls by
 * multiplying every coordinate by a dots-per-millimetre scale. RenderPreparedPage walks the items
 * in order, so later items paint over earlier ones. It shares one FontState across the page, so
 * fonts and metrics change only when an item's font differs. RenderPreparedReport gives each
 * device page the size and orientation of its report page before painting it.
 */
#include "reports/reportrenderer.h"

#include "reports/textmeasurer.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QFontMetricsF>
#include <QPainter>
#include <optional>

namespace {

// Fonts are set only when they change: a listing repeats the same few.
class FontState {
public:
    // Metrics are built against painter.device(), so text widths match the device's resolution
    // rather than the screen's.
    void use(QPainter& painter, const ReportFont& font)
    {
        if (m_valid && font == m_font)
            return;
        m_font = font;
        m_valid = true;
        painter.setFont(ToQFont(font));
        m_metrics.emplace(painter.font(), painter.device());
    }
    const QFontMetricsF& metrics() const { return *m_metrics; }

private:
    ReportFont m_font;
    bool m_valid = false;
    std::optional<QFontMetricsF> m_metrics;
};

// Paints the fill first, then the frame, then the text, so the text sits on top.
void drawText(QPainter& painter, FontState& fonts, const PreparedItem& item, double dotsPerMm)
{
    const QRectF box(item.rect.left() * dotsPerMm, item.rect.top() * dotsPerMm, item.rect.width() * dotsPerMm,
                     item.rect.height() * dotsPerMm);
    if (item.fill.isValid())
        painter.fillRect(box, item.fill);
    if (item.frame) {
        painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box);
    }
    if (item.lines.isEmpty())
        return;
    fonts.use(painter, item.font);
    painter.setPen(Qt::black);
    const QFontMetricsF& metrics = fonts.metrics();
    // The step between baselines comes from the item's own lineHeight, not from the font metrics.
    const double lineHeight = item.lineHeight * dotsPerMm;
    const double left = box.left() + kTextPaddingX * dotsPerMm;
    const double width = box.width() - 2 * kTextPaddingX * dotsPerMm;
    // Only centre and right shift a line. Left and justify both start at the padded left edge.
    const Qt::Alignment horizontal = item.alignment & Qt::AlignHorizontal_Mask;
    // Example: top at 20 mm with 4 dots per mm is 80, plus a 1 mm padding of 4, plus an ascent of
    // 12, puts the first baseline at 96.
    double baseline = box.top() + item.paddingTop * dotsPerMm + metrics.ascent();
    for (const QString& line : item.lines) {
        double x = left;
        if (horizontal == Qt::AlignHCenter)
            x += (width - metrics.horizontalAdvance(line)) / 2;
        else if (horizontal == Qt::AlignRight)
            x += width - metrics.horizontalAdvance(line);
        painter.drawText(QPointF(x, baseline), line);
        baseline += lineHeight;
    }
}

} // namespace

void RenderPreparedPage(QPainter& painter, const PreparedPage& page, double dotsPerMm)
{
    // save and restore keep the render hints, pen, brush and font set here from leaking into the
    // caller's painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    // A fresh FontState per page means the first text item always sets its font.
    FontState fonts;
    for (const PreparedItem& item : page.items) {
        switch (item.kind) {
        case PreparedItem::Kind::Text:
            drawText(painter, fonts, item, dotsPerMm);
            break;
        case PreparedItem::Kind::Line: {
            painter.setPen(QPen(Qt::black, item.penWidth * dotsPerMm, Qt::SolidLine, Qt::FlatCap));
            const QLineF line = item.line();
            painter.drawLine(QLineF(line.p1() * dotsPerMm, line.p2() * dotsPerMm));
            break;
        }
        case PreparedItem::Kind::Rect: {
            const QRectF box(item.rect.topLeft() * dotsPerMm, item.rect.size() * dotsPerMm);
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            // A rectangle with a pen width of 0 has no outline.
            painter.setPen(item.penWidth > 0 ? QPen(Qt::black, item.penWidth * dotsPerMm) : QPen(Qt::NoPen));
            painter.drawRect(box);
            break;
        }
        }
    }
    painter.restore();
}

bool RenderPreparedReport(QPagedPaintDevice& device, const PreparedReport& report, int first, int last)
{
    if (report.pages.empty())
        return false;
    // A negative or too large last means the final page. first is not checked, so callers pass a
    // valid index.
    if (last < 0 || last >= int(report.pages.size()))
        last = int(report.pages.size()) - 1;
    const auto layoutFor = [](const PreparedPage& page) {
        const QSizeF size = page.size;
        // The page size is given upright together with an orientation, and square pages count as
        // portrait. Example: 297x210 becomes size 210x297 in landscape.
        const bool landscape = size.width() > size.height();
        const QPageSize pageSize(landscape ? size.transposed() : size, QPageSize::Millimeter);
        return QPageLayout(pageSize, landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF());
    };
    // The first page's layout must be set before begin. Each later page gets its layout before
    // newPage so the new page takes it.
    device.setPageLayout(layoutFor(report.pages.at(first)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    for (int index = first; index <= last; ++index) {
        const PreparedPage& page = report.pages.at(index);
        if (index > first) {
            device.setPageLayout(layoutFor(page));
            device.newPage();
        }
        // The printable area may start inside the paper's edge: paint on the paper's coordinates.
        const QRectF paper = device.pageLayout().fullRectPixels(device.logicalDpiX());
        const QRectF paint = device.pageLayout().paintRectPixels(device.logicalDpiX());
        painter.resetTransform();
        // Moves the origin from the printable area's corner to the paper's corner. Example: a
        // printable area starting at (50, 50) pixels gives a translation of (-50, -50).
        painter.translate(paper.topLeft() - paint.topLeft());
        // Example: a 1200 dpi device gives 1200 / 25.4 ≈ 47.24 dots per mm.
        RenderPreparedPage(painter, page, device.logicalDpiX() / 25.4);
    }
    // Returns end()'s result, so a write that fails at the end is also reported.
    return painter.end();
}
