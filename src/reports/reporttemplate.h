#pragma once
// The design of a report as its template file describes it: pages, bands and
// the objects inside them, sizes and positions in millimetres.
#include <QColor>
#include <QList>
#include <QPair>
#include <QRectF>
#include <QString>

struct ReportFont {
    QString family = QStringLiteral("DejaVu Sans");
    double size = 10.0;   // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

enum class ReportObjectKind { Text, Line, Rect };

// How an object's height follows its content or its band.
enum class ReportStretch {
    None,      // fixed height; text beyond it is cut
    Content,   // grows to hold all of its text
    Band,      // reaches down to the bottom of its band, however tall the band grows
};

struct ReportObject {
    ReportObjectKind kind = ReportObjectKind::Text;
    QRectF rect;                      // mm, relative to the band; for a line, its two ends span it
    QString text;                     // with [Variable] and [DataSet."FIELD"] references
    ReportFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignTop;
    bool wordWrap = true;
    ReportStretch stretch = ReportStretch::None;
    bool frame = false;               // text objects: a box around the text
    double penWidth = 0.2;            // mm, for lines, rects and frames
    QColor fill;                      // invalid: no fill
    int sourceLine = 0;               // line in the template file, for messages
};

enum class ReportBandKind { ReportTitle, PageHeader, MasterData, PageFooter, Summary };

struct ReportBand {
    ReportBandKind kind = ReportBandKind::MasterData;
    double height = 0.0;              // mm, as designed; grows with stretching objects
    QString dataSet;                  // master data: user name of the data set it repeats over
    bool startNewPage = false;        // begin on a fresh page
    bool allowSplit = true;           // may continue on the next page when taller than one
    QList<ReportObject> objects;
};

// The least height (mm) a page keeps for content between its headers and footers.
inline constexpr double kMinimumContentHeight = 1.0;
// A report never grows beyond this many pages: a larger one is refused, not laid out without end.
inline constexpr int kMaximumReportPages = 10000;
// Font sizes (points) a text may have: smaller is unreadable, larger no longer fits a page.
inline constexpr double kMinimumFontSize = 1.0;
inline constexpr double kMaximumFontSize = 400.0;
// The most characters one text shows once its references are filled in (some
// hundred pages): a larger one is refused instead of holding the preparation up.
inline constexpr int kMaximumTextLength = 1000000;

struct ReportPageDesign {
    QSizeF size{210.0, 297.0};        // mm, already oriented
    double marginLeft = 10.0;
    double marginTop = 10.0;
    double marginRight = 10.0;
    double marginBottom = 10.0;
    QList<ReportBand> bands;
};

struct ReportTemplate {
    QString name;
    QList<QPair<QString, QString>> variables;   // name and expression, as the template defines them
    QList<ReportPageDesign> pages;
};
