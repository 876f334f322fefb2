#pragma once
// A prepared report: pages of positioned items, ready for any output.
// Positions and sizes are millimetres from the page's top-left corner.
#include "reports/reporttemplate.h"

#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QStringList>
#include <vector>

struct PreparedItem {
    enum class Kind { Text, Line, Rect };
    Kind kind = Kind::Text;
    QRectF rect;                  // text box or rect; for a line, p1 = topLeft and p2 = bottomRight
    QStringList lines;            // text already broken into lines
    double lineHeight = 0.0;      // mm
    double paddingTop = 0.0;      // mm between the box's top and the first line
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
    bool frame = false;
    double penWidth = 0.2;
    QColor fill;

    QLineF line() const { return {rect.topLeft(), rect.bottomRight()}; }
};

struct PreparedPage {
    QSizeF size{210.0, 297.0};
    std::vector<PreparedItem> items;
};

struct PreparedReport {
    std::vector<PreparedPage> pages;
};

// Horizontal room between a text box's edge and its text.
inline constexpr double kTextPaddingX = 0.8;
// Vertical room above the first line and below the last one.
inline constexpr double kTextPaddingY = 0.4;
