/*
 * Lays a report template out into pages. run lays out each page design in turn, then fills in the
 * total page count. Within a design, bands are placed in a fixed order: report title, page
 * headers, each master data band once per row of its bound data set, summaries, and finally the
 * page footers at the bottom. layOutBand turns a band's objects into items relative to the band,
 * expanding references and growing text boxes. placeBand then puts that block at the current y,
 * breaking pages or splitting the block across pages as needed. Page and total page numbers are
 * written as markers and replaced once they are known.
 */
#include "reports/reportlayouter.h"

#include "reports/reporterror.h"
#include "reports/reportvalueformat.h"
#include "reports/textmeasurer.h"

#include <QDate>
#include <QLocale>
#include <algorithm>
#include <cmath>

namespace {

// Tolerance in millimetres for comparing positions, so rounding in sums of heights does not force
// a needless break or split.
constexpr double kEpsilon = 0.001;
// Page numbers are known only when a band lands on its page (and the total at
// the very end): texts carry these markers until then.
const QString kPageMarker = QStringLiteral("\x01P\x01");
const QString kTotalPagesMarker = QStringLiteral("\x01T\x01");

// One band after layout: its height including any growth, and its items, which emitBlock moves
// into page coordinates.
struct BandBlock {
    double height = 0.0;
    std::vector<PreparedItem> items;   // relative to the band's top-left corner
};

class Layouter {
public:
    Layouter(const ReportTemplate& design, const ReportBindings& bindings, const QString& sourceName)
        : m_template(design), m_bindings(bindings), m_sourceName(sourceName)
    {
    }

    // Pages from all designs go into one report, so page numbers and the total count run across
    // designs.
    PreparedReport run()
    {
        for (const ReportPageDesign& design : m_template.pages)
            layOutDesign(design);
        // The total is known only after every design is laid out; any total marker left in any
        // line of any page is replaced by it.
        const QString total = QString::number(m_report.pages.size());
        for (PreparedPage& page : m_report.pages) {
            for (PreparedItem& item : page.items) {
                for (QString& line : item.lines) {
                    if (line.contains(kTotalPagesMarker))
                        line.replace(kTotalPagesMarker, total);
                }
            }
        }
        return std::move(m_report);
    }

private:
    // Header and footer heights are summed from the bands' design heights before anything is laid
    // out; they reserve room on every page of this design.
    void layOutDesign(const ReportPageDesign& design)
    {
        m_design = &design;
        m_footerHeight = 0.0;
        m_headerHeight = 0.0;
        for (const ReportBand& band : design.bands) {
            if (band.kind == ReportBandKind::PageFooter)
                m_footerHeight += band.height;
            else if (band.kind == ReportBandKind::PageHeader)
                m_headerHeight += band.height;
        }
        // The first page of a design starts without headers, so the report title lands above them.
        startPage(false);
        for (const ReportBand& band : design.bands) {
            if (band.kind == ReportBandKind::ReportTitle)
                placeBand(band, layOutBand(band));
        }
        placeHeaders();
        for (const ReportBand& band : design.bands) {
            if (band.kind != ReportBandKind::MasterData)
                continue;
            // A master data band with no data set is printed once.
            if (band.dataSet.isEmpty()) {
                placeBand(band, layOutBand(band));
                continue;
            }
            const QString key = band.dataSet.toLower();
            const ReportDataSet* data = m_bindings.dataSets.value(key);
            // A name with no bound data set yields zero rows, so the band is not printed at all.
            const int rows = data ? data->rowCount() : 0;
            for (int row = 0; row < rows; ++row) {
                // While this band is laid out, DataSet."FIELD" references read this row, and
                // [Line] counts from 1.
                m_currentRows.insert(key, row);
                m_lineNumber = row + 1;
                placeBand(band, layOutBand(band));
            }
            // After the loop, references to this data set fall back to row 0.
            m_currentRows.remove(key);
            m_lineNumber = rows;   // a summary shows the count as [Line]
        }
        for (const ReportBand& band : design.bands) {
            if (band.kind == ReportBandKind::Summary)
                placeBand(band, layOutBand(band));
        }
        // Footers of the last page of this design.
        finishPage();
    }

    // Lowest y that body bands may reach: the page height less the bottom margin and the summed
    // footer design heights. For example, 297 - 10 - 15 = 272.
    double contentBottom() const
    {
        return m_design->size.height() - m_design->marginBottom - m_footerHeight;
    }

    // Every layout failure ends here, with the template's source name in the message.
    [[noreturn]] void refuse(const QString& reason) const
    {
        throw ReportError(QStringLiteral("O modelo de relatório \"%1\" não pode ser preparado: %2.").arg(m_sourceName, reason));
    }

    void startPage(bool withHeaders)
    {
        // The count is checked before a page is added, so a long data set or a band that keeps
        // splitting cannot produce more than kMaximumReportPages pages.
        if (m_report.pages.size() >= size_t(kMaximumReportPages))
            refuse(QStringLiteral("o relatório passaria de %1 páginas").arg(kMaximumReportPages));
        m_report.pages.push_back(PreparedPage{m_design->size, {}});
        m_currentY = m_design->marginTop;
        // Headers and footers do not set this flag, so a page that holds only headers still counts
        // as having no body.
        m_pageHasBody = false;
        if (withHeaders)
            placeHeaders();
    }

    void placeHeaders()
    {
        // Headers are laid out afresh on each page, so [Page] inside them gets that page's number,
        // and their real, possibly grown, heights are summed here.
        double headers = 0.0;
        for (const ReportBand& band : m_design->bands) {
            if (band.kind == ReportBandKind::PageHeader) {
                BandBlock block = layOutBand(band);
                headers += block.height;
                emitBlock(block);
            }
        }
        // Headers whose texts grew may fill the page: no content could follow them.
        if (!(contentBottom() - m_design->marginTop - headers >= kMinimumContentHeight))
            refuse(QStringLiteral("o cabeçalho e o rodapé da página não deixam espaço para o conteúdo"));
    }

    void finishPage()
    {
        // Footers are stacked downward from contentBottom, filling the room reserved by their
        // design heights.
        double y = contentBottom();
        for (const ReportBand& band : m_design->bands) {
            if (band.kind != ReportBandKind::PageFooter)
                continue;
            BandBlock block = layOutBand(band);
            // emitBlock places items at m_currentY, so it is set for each footer before emitting.
            m_currentY = y;
            emitBlock(block);
            y += block.height;
        }
    }

    void breakPage()
    {
        finishPage();
        startPage(true);
    }

    // A block that fits in the remaining room is emitted in place. A block that fits on a fresh
    // page, or one that may not split, goes to a new page, unless the current page has no body
    // yet. Only a splittable block taller than a fresh page is cut across pages.
    void placeBand(const ReportBand& band, BandBlock block)
    {
        // The break happens only when the page already has body, so the first band on a page does
        // not leave an empty page behind.
        if (band.startNewPage && m_pageHasBody)
            breakPage();
        // Example: with contentBottom 272 and y at 260, a 12 mm block fits, since 12 <= 12.001.
        if (block.height <= contentBottom() - m_currentY + kEpsilon) {
            emitBody(block);
            return;
        }
        // Room on a fresh page below the headers, using the headers' design heights.
        const double freshRoom = contentBottom() - m_design->marginTop - m_headerHeight;
        if (!band.allowSplit || block.height <= freshRoom + kEpsilon) {
            if (m_pageHasBody)
                breakPage();
            emitBody(block);
            return;
        }
        // Taller than a page: continue it on as many pages as it takes.
        while (block.height > contentBottom() - m_currentY + kEpsilon) {
            const double room = contentBottom() - m_currentY;
            double cut = chooseCut(block, room);
            // No clean cut exists above the room, because text starts too close to the top. The
            // band moves to a new page if this page has body; on a fresh page it is cut at the
            // room anyway.
            if (!(cut > kEpsilon)) {
                if (m_pageHasBody) {
                    breakPage();
                    continue;
                }
                // A fresh page must take a piece, or the band would never end.
                if (!(room >= kMinimumContentHeight))
                    refuse(QStringLiteral("o cabeçalho e o rodapé da página não deixam espaço para o conteúdo"));
                // Cutting at room still keeps whole lines, because splitBlock gives each text part
                // only the lines that fit above the cut.
                cut = room;
            }
            BandBlock rest = splitBlock(block, cut);
            emitBody(block);
            breakPage();
            block = std::move(rest);
        }
        emitBody(block);
    }

    // The lowest cut at or above room that does not pass through a line of text.
    static double chooseCut(const BandBlock& block, double room)
    {
        double cut = room;
        for (int pass = 0; pass < 8; ++pass) {
            double lowered = cut;
            for (const PreparedItem& item : block.items) {
                if (item.kind != PreparedItem::Kind::Text || item.lines.isEmpty())
                    continue;
                // Items wholly below or wholly above the current cut do not constrain it.
                if (item.rect.top() >= lowered - kEpsilon || item.rect.bottom() <= lowered + kEpsilon)
                    continue;
                const double firstLine = item.rect.top() + item.paddingTop;
                const int fit = std::max(0, int(std::floor((lowered - firstLine) / item.lineHeight + kEpsilon)));
                const double boundary = fit == 0 ? item.rect.top() : firstLine + fit * item.lineHeight;
                lowered = std::min(lowered, boundary);
            }
            if (lowered >= cut - kEpsilon)
                break;
            cut = lowered;
        }
        return cut;
    }

    // Keeps in block what lies above cut; returns the rest, moved up by cut.
    static BandBlock splitBlock(BandBlock& block, double cut)
    {
        BandBlock rest;
        rest.height = block.height - cut;
        std::vector<PreparedItem> kept;
        for (PreparedItem& item : block.items) {
            // Normalized so that a line drawn upward is compared by its real top and bottom.
            const QRectF r = item.rect.normalized();
            if (r.bottom() <= cut + kEpsilon) {
                kept.push_back(std::move(item));
                continue;
            }
            if (r.top() >= cut - kEpsilon) {
                item.rect.translate(0, -cut);
                rest.items.push_back(std::move(item));
                continue;
            }
            PreparedItem lower = item;
            if (item.kind == PreparedItem::Kind::Text) {
                const double firstLine = item.rect.top() + item.paddingTop;
                const int fit = std::clamp(int(std::floor((cut - firstLine) / item.lineHeight + kEpsilon)), 0,
                                           int(item.lines.size()));
                item.lines = item.lines.mid(0, fit);
                lower.lines = lower.lines.mid(fit);
                lower.paddingTop = std::min(item.paddingTop, kTextPaddingY);
            }
            if (item.kind == PreparedItem::Kind::Line) {
                // Only a slanted or vertical line can cross the cut.
                const QLineF l = item.line();
                // t is the fraction along the line where it meets the cut; the upper piece ends at
                // that point, and the lower piece starts there, moved up by cut.
                const double t = (cut - l.y1()) / (l.y2() - l.y1());
                const QPointF middle = l.pointAt(t);
                item.rect = QRectF(l.p1(), middle);
                lower.rect = QRectF(middle - QPointF(0, cut), l.p2() - QPointF(0, cut));
            } else {
                // The upper part ends at the cut; the lower part starts at 0 in the rest and keeps
                // the remaining height.
                item.rect.setBottom(cut);
                lower.rect = QRectF(r.left(), 0.0, r.width(), r.bottom() - cut);
            }
            // A text part left with no lines is dropped; line and rectangle parts are kept on both
            // sides.
            if (item.kind != PreparedItem::Kind::Text || !item.lines.isEmpty())
                kept.push_back(std::move(item));
            if (lower.kind != PreparedItem::Kind::Text || !lower.lines.isEmpty())
                rest.items.push_back(std::move(lower));
        }
        block.items = std::move(kept);
        block.height = cut;
        return rest;
    }

    // Body bands mark the page as used; headers and footers go through emitBlock directly.
    void emitBody(const BandBlock& block)
    {
        emitBlock(block);
        m_pageHasBody = true;
    }

    // Items are copied and moved by the left margin and the current y into page coordinates. Page
    // markers get the number of the page being filled, counted across all designs, and y advances
    // by the block's height.
    void emitBlock(const BandBlock& block)
    {
        PreparedPage& page = m_report.pages.back();
        const QString pageNumber = QString::number(m_report.pages.size());
        for (const PreparedItem& source : block.items) {
            PreparedItem item = source;
            item.rect.translate(m_design->marginLeft, m_currentY);
            for (QString& line : item.lines) {
                if (line.contains(kPageMarker))
                    line.replace(kPageMarker, pageNumber);
            }
            page.items.push_back(std::move(item));
        }
        m_currentY += block.height;
    }

    // The first pass builds one item per object. Texts are expanded and broken into lines at the
    // box width less horizontal padding; a stretching box is then marked to grow, while a fixed
    // box is cut to the lines that fit. The second pass moves objects down under grown ones and
    // finds the band's height. The third pass stretches Band objects to the grown band and sets
    // each text's top padding from its vertical alignment.
    BandBlock layOutBand(const ReportBand& band)
    {
        // grow is how much a text outgrew its box; shift is how far growth above pushes the object
        // down.
        struct Laid {
            const ReportObject* object;
            double grow = 0.0;
            double shift = 0.0;
            PreparedItem item;
        };
        std::vector<Laid> laid;
        laid.reserve(band.objects.size());
        for (const ReportObject& object : band.objects) {
            Laid entry{&object, 0.0, 0.0, {}};
            PreparedItem& item = entry.item;
            item.rect = object.rect;
            item.penWidth = object.penWidth;
            item.fill = object.fill;
            switch (object.kind) {
            case ReportObjectKind::Line:
                item.kind = PreparedItem::Kind::Line;
                break;
            case ReportObjectKind::Rect:
                item.kind = PreparedItem::Kind::Rect;
                break;
            case ReportObjectKind::Text: {
                item.kind = PreparedItem::Kind::Text;
                item.font = object.font;
                item.alignment = object.alignment;
                item.frame = object.frame;
                item.lineHeight = m_measurer.lineHeight(object.font);
                const QString text = expand(object);
                if (text.size() > kMaximumTextLength)
                    refuse(QStringLiteral("o texto da linha %1 do modelo passa de %2 caracteres")
                               .arg(object.sourceLine)
                               .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(kMaximumTextLength)));
                item.lines = m_measurer.breakLines(object.font, text,
                                                   std::max(1.0, object.rect.width() - 2 * kTextPaddingX),
                                                   object.wordWrap);
                // Example: 3 lines of 4 mm need 0.8 + 12 = 12.8 mm, so a 10 mm box that stretches
                // grows by 2.8.
                const double natural = 2 * kTextPaddingY + item.lines.size() * item.lineHeight;
                if (object.stretch != ReportStretch::None && natural > object.rect.height()) {
                    entry.grow = natural - object.rect.height();
                } else if (object.stretch == ReportStretch::None && natural > object.rect.height() + kEpsilon) {
                    // A fixed box keeps only the lines that fit, but always at least one, even
                    // when the box is too short for it. Example: a 10 mm box with 4 mm lines gives
                    // (10 - 0.8) / 4 = 2.3, so 2 lines are kept.
                    const int fit = std::max(1, int((object.rect.height() - 2 * kTextPaddingY) / item.lineHeight + kEpsilon));
                    item.lines = item.lines.mid(0, fit);
                }
                break;
            }
            }
            laid.push_back(std::move(entry));
        }

        // An object below one that grew moves down with it.
        std::vector<size_t> order(laid.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // stable_sort keeps template order among objects that share the same top.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return laid[a].object->rect.normalized().top() < laid[b].object->rect.normalized().top();
        });
        double height = band.height;
        for (size_t oi = 0; oi < order.size(); ++oi) {
            Laid& entry = laid[order[oi]];
            const QRectF own = entry.object->rect.normalized();
            // Only grown objects whose design bottom is at or above this object's top push it. Its
            // shift is the largest shift-plus-growth among them, so pushes chain down the band.
            // Side-by-side objects that overlap vertically stay put.
            for (size_t pj = 0; pj < oi; ++pj) {
                const Laid& above = laid[order[pj]];
                if (above.grow > 0 && above.object->rect.normalized().bottom() <= own.top() + kEpsilon)
                    entry.shift = std::max(entry.shift, above.shift + above.grow);
            }
            entry.item.rect.translate(0, entry.shift);
            // Only text boxes take their growth as extra height; lines and rectangles are just
            // moved.
            if (entry.item.kind == PreparedItem::Kind::Text)
                entry.item.rect.setHeight(own.height() + entry.grow);
            // The band grows to the lowest bottom of any moved or grown item and is never shorter
            // than its design height.
            height = std::max(height, entry.item.rect.normalized().bottom());
        }
        const double bandGrowth = height - band.height;
        BandBlock block;
        block.height = height;
        block.items.reserve(laid.size());
        for (Laid& entry : laid) {
            PreparedItem& item = entry.item;
            // Band-stretch objects reach down by the band's growth from their own shifted bottom.
            // For a line, the lower end moves, so a vertical rule spans the grown band.
            if (entry.object->stretch == ReportStretch::Band && bandGrowth > 0) {
                if (item.kind == PreparedItem::Kind::Line) {
                    QPointF p1 = item.rect.topLeft();
                    QPointF p2 = item.rect.bottomRight();
                    (p1.y() >= p2.y() ? p1 : p2).ry() += bandGrowth;
                    item.rect = QRectF(p1, p2);
                } else {
                    item.rect.setBottom(std::max(item.rect.bottom(), entry.object->rect.bottom() + entry.shift + bandGrowth));
                }
            }
            if (item.kind == PreparedItem::Kind::Text) {
                // Spare height below the lines is placed by alignment: AlignVCenter puts half of
                // it above, AlignBottom all of it. Example: a 20 mm box using 12.8 mm leaves 7.2,
                // so centred text gets 0.4 + 3.6 = 4.0 of top padding.
                const double used = 2 * kTextPaddingY + item.lines.size() * item.lineHeight;
                const double spare = std::max(0.0, item.rect.height() - used);
                item.paddingTop = kTextPaddingY;
                if (item.alignment & Qt::AlignVCenter)
                    item.paddingTop += spare / 2;
                else if (item.alignment & Qt::AlignBottom)
                    item.paddingTop += spare;
            }
            block.items.push_back(std::move(item));
        }
        return block;
    }

    // Replaces [Variable], [DataSet."FIELD"] and the built-ins [Page],
    // [TotalPages], [Line] and [Date]; "|format" after a reference formats it.
    QString expand(const ReportObject& object)
    {
        const QString& text = object.text;
        if (!text.contains(u'['))
            return text;
        QString result;
        result.reserve(text.size() + 32);
        int pos = 0;
        while (pos < text.size()) {
            const int open = text.indexOf(u'[', pos);
            if (open < 0) {
                result += QStringView(text).mid(pos);
                break;
            }
            const int close = text.indexOf(u']', open + 1);
            if (close < 0) {
                result += QStringView(text).mid(pos);
                break;
            }
            result += QStringView(text).mid(pos, open - pos);
            const QString reference = text.mid(open + 1, close - open - 1);
            QString value;
            if (resolve(reference, value))
                result += value;
            else
                result += QStringView(text).mid(open, close - open + 1);
            pos = close + 1;
            if (result.size() > kMaximumTextLength)
                break;   // refused by the caller; no need to build more of it
        }
        return result;
    }

    // A DataSet."FIELD" reference is tried first, then a variable, then the built-ins, so a
    // variable named like a built-in hides it. Returning false makes the caller keep the brackets.
    bool resolve(const QString& reference, QString& value)
    {
        QString name = reference;
        QString format;
        const int bar = reference.indexOf(u'|');
        if (bar >= 0) {
            name = reference.left(bar);
            format = reference.mid(bar + 1).trimmed();
        }
        name = name.trimmed();
        // Example: Itens."VALOR" gives data set key itens and field VALOR. The dot may not be the
        // first character, and the name must end in a quote.
        const int dot = name.indexOf(QStringLiteral(".\""));
        if (dot > 0 && name.endsWith(u'"')) {
            const QString dataSetKey = name.left(dot).trimmed().toLower();
            const QString field = name.mid(dot + 2, name.size() - dot - 3);
            const ReportDataSet* data = m_bindings.dataSets.value(dataSetKey);
            if (!data)
                return false;
            const int column = data->fieldIndex(field);
            if (column < 0)
                return false;
            const int row = m_currentRows.value(dataSetKey, 0);
            // A row beyond the data set's rows, as with an empty data set, gives an empty text but
            // still counts as resolved, so the reference disappears.
            value = row < data->rowCount() ? FormatReportValue(data->value(row, column), format) : QString();
            return true;
        }
        const QString key = name.toLower();
        const auto variable = m_bindings.variables.constFind(key);
        if (variable != m_bindings.variables.cend()) {
            // Without a format, a variable's stored text is shown as it is.
            value = format.isEmpty() ? variable.value() : FormatReportValue(variable.value(), format);
            return true;
        }
        // Page numbers are not known yet at this point, so markers are inserted, which emitBlock
        // and run replace later.
        if (key == u"page")
            value = kPageMarker;
        else if (key == u"totalpages")
            value = kTotalPagesMarker;
        else if (key == u"line")
            value = QString::number(m_lineNumber);
        else if (key == u"date")
            value = FormatReportValue(QDate::currentDate(), format);
        else
            return false;
        return true;
    }

    const ReportTemplate& m_template;
    const ReportBindings& m_bindings;
    const QString m_sourceName;
    TextMeasurer m_measurer;
    PreparedReport m_report;
    const ReportPageDesign* m_design = nullptr;
    double m_footerHeight = 0.0;
    double m_headerHeight = 0.0;
    double m_currentY = 0.0;
    bool m_pageHasBody = false;
    // The current row for each lower-cased data set name while its master band repeats.
    QHash<QString, int> m_currentRows;
    // The value of [Line]: the 1-based row, and the row count once the band is done.
    int m_lineNumber = 0;
};

} // namespace

// Each call builds a fresh Layouter, so no layout state carries over between reports.
PreparedReport LayOutReport(const ReportTemplate& design, const ReportBindings& bindings, const QString& sourceName)
{
    return Layouter(design, bindings, sourceName).run();
}
