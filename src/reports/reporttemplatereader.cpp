/*
 * Reads an XML report template into a ReportTemplate with QXmlStreamReader, descending report,
 * then variables and pages, then bands, then objects, with one method per element. Any problem,
 * from a bad attribute to malformed XML, throws a ReadFailure carrying the reader's current line.
 * read catches it, turns it into one user message in m_error and returns std::nullopt. Absent
 * attributes take the struct defaults. Numbers must be finite and between 0 and 10000.
 */
#include "reports/reporttemplatereader.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QXmlStreamReader>
#include <cmath>

namespace {

// Thrown only inside this file. read catches every one, so it never reaches callers.
struct ReadFailure {
    QString detail;
    qint64 line;
};

class Parser {
public:
    explicit Parser(const QByteArray& xml) : m_xml(xml) {}

    ReportTemplate parse()
    {
        ReportTemplate result;
        // Returns false on empty or malformed input, leaving no root element.
        if (!m_xml.readNextStartElement())
            fail(QStringLiteral("o arquivo não contém um modelo"));
        if (m_xml.name() != u"report")
            fail(QStringLiteral("o elemento principal deve ser <report>"));
        result.name = attr("name").toString();
        // The loop ends at the closing tag of report. Unknown children fail instead of being
        // skipped.
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"variables")
                readVariables(result);
            else if (m_xml.name() == u"page")
                result.pages.append(readPage());
            else
                unknownElement();
        }
        // XML errors only stop readNextStartElement without throwing. This check turns a loop that
        // stopped early into a failure.
        checkEnd();
        if (result.pages.isEmpty())
            fail(QStringLiteral("o modelo não tem nenhuma página"));
        return result;
    }

private:
    // Uses the reader's line at the moment of failure, which is the element being read.
    [[noreturn]] void fail(const QString& detail) { throw ReadFailure{detail, m_xml.lineNumber()}; }

    void checkEnd()
    {
        if (m_xml.hasError())
            fail(m_xml.errorString());
    }

    // An absent attribute gives an empty view, so absent and empty read alike wherever callers
    // test isEmpty.
    QStringView attr(const char* name) const { return m_xml.attributes().value(QLatin1String(name)); }
    bool hasAttr(const char* name) const { return m_xml.attributes().hasAttribute(QLatin1String(name)); }

    [[noreturn]] void unknownElement() { fail(QStringLiteral("elemento desconhecido <%1>").arg(m_xml.name().toString())); }

    // Numbers use a decimal point, so "12,5" fails, as do "-3", "nan" and "20000". An absent
    // attribute returns the fallback unchecked.
    double number(const char* name, double fallback)
    {
        if (!hasAttr(name))
            return fallback;
        bool ok = false;
        const double value = attr(name).toDouble(&ok);
        if (!ok || !std::isfinite(value) || value < 0 || value > 10000)
            fail(QStringLiteral("valor inválido no atributo \"%1\": \"%2\"").arg(QLatin1String(name), attr(name)));
        return value;
    }

    // Accepts only true, 1, false or 0. Absent or empty gives the fallback, and anything else such
    // as "yes" fails.
    bool flag(const char* name, bool fallback)
    {
        const auto value = attr(name);
        if (value.isEmpty())
            return fallback;
        if (value == u"true" || value == u"1")
            return true;
        if (value == u"false" || value == u"0")
            return false;
        fail(QStringLiteral("valor inválido no atributo \"%1\": \"%2\"").arg(QLatin1String(name), value));
    }

    void readVariables(ReportTemplate& result)
    {
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"variable")
                unknownElement();
            const QString name = attr("name").toString();
            if (name.isEmpty())
                fail(QStringLiteral("variável sem nome"));
            result.variables.append(qMakePair(name, attr("value").toString()));
            // Moves past the variable's content and end tag, so the next call finds its sibling.
            m_xml.skipCurrentElement();
        }
    }

    ReportPageDesign readPage()
    {
        ReportPageDesign page;
        const auto paper = attr("paper");
        // The paper gives the default size, which width and height then override. Example: paper
        // A5 with width 200 gives 200x210.
        if (paper.isEmpty() || paper == u"A4")
            page.size = {210.0, 297.0};
        else if (paper == u"A5")
            page.size = {148.0, 210.0};
        else if (paper == u"Letter")
            page.size = {215.9, 279.4};
        else
            fail(QStringLiteral("papel desconhecido \"%1\"").arg(paper));
        page.size = {number("width", page.size.width()), number("height", page.size.height())};
        // Transposes after width and height, so those are read upright. Example: A4 landscape
        // becomes 297x210. Any other orientation value stays portrait.
        if (attr("orientation") == u"landscape")
            page.size.transpose();
        page.marginLeft = number("margin-left", page.marginLeft);
        page.marginTop = number("margin-top", page.marginTop);
        page.marginRight = number("margin-right", page.marginRight);
        page.marginBottom = number("margin-bottom", page.marginBottom);
        // The margins must leave a positive width and height.
        if (page.marginLeft + page.marginRight >= page.size.width()
            || page.marginTop + page.marginBottom >= page.size.height())
            fail(QStringLiteral("as margens não deixam espaço na página"));
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() != u"band")
                unknownElement();
            page.bands.append(readBand());
        }
        // Runs after all bands are read, because headers and footers may appear in any order.
        checkRoomForContent(page);
        return page;
    }

    // Every page repeats its headers and footers: together they must leave room for
    // the content, or laying the report out would add empty pages without end.
    void checkRoomForContent(const ReportPageDesign& page)
    {
        double repeated = 0.0;
        for (const ReportBand& band : page.bands) {
            if (band.kind == ReportBandKind::PageHeader || band.kind == ReportBandKind::PageFooter)
                repeated += band.height;
        }
        const double printable = page.size.height() - page.marginTop - page.marginBottom;
        // Example: A4 with 10 mm margins leaves 277 mm. A 150 mm header and a 127 mm footer leave
        // 0, which is less than 1 and fails.
        if (!(printable - repeated >= kMinimumContentHeight))
            fail(QStringLiteral("o cabeçalho e o rodapé da página (%1 mm) não deixam espaço para o conteúdo "
                                "na altura útil da página (%2 mm)")
                     .arg(QLocale(QLocale::Portuguese, QLocale::Brazil).toString(repeated, 'f', 1),
                          QLocale(QLocale::Portuguese, QLocale::Brazil).toString(printable, 'f', 1)));
    }

    ReportBand readBand()
    {
        ReportBand band;
        const auto type = attr("type");
        if (type == u"report-title")
            band.kind = ReportBandKind::ReportTitle;
        else if (type == u"page-header")
            band.kind = ReportBandKind::PageHeader;
        else if (type == u"master-data")
            band.kind = ReportBandKind::MasterData;
        else if (type == u"page-footer")
            band.kind = ReportBandKind::PageFooter;
        else if (type == u"summary")
            band.kind = ReportBandKind::Summary;
        else
            fail(QStringLiteral("tipo de banda desconhecido \"%1\"").arg(type));
        // An absent height gives 0. An absent dataset gives an empty name.
        band.height = number("height", 0.0);
        band.dataSet = attr("dataset").toString();
        band.startNewPage = flag("new-page", false);
        band.allowSplit = flag("allow-split", true);
        // Every child goes to readObject, which picks the kind by element name and fails on
        // unknown names.
        while (m_xml.readNextStartElement())
            band.objects.append(readObject());
        return band;
    }

    // Absent, empty or "false" means no stretch, "true" grows with the content, "band" reaches the
    // band's bottom, and anything else fails.
    ReportStretch stretch()
    {
        const auto value = attr("stretch");
        if (value.isEmpty() || value == u"false")
            return ReportStretch::None;
        if (value == u"true")
            return ReportStretch::Content;
        if (value == u"band")
            return ReportStretch::Band;
        fail(QStringLiteral("valor inválido no atributo \"stretch\": \"%1\"").arg(value));
    }

    ReportObject readObject()
    {
        ReportObject object;
        // Recorded at the start tag so the layout's later messages can point at this object.
        object.sourceLine = int(m_xml.lineNumber());
        // Pen, fill and stretch are read before branching on the element name, so they are checked
        // for every kind, lines included.
        object.penWidth = number("pen", object.penWidth);
        const auto fill = attr("fill");
        if (!fill.isEmpty()) {
            object.fill = QColor(fill.toString());
            if (!object.fill.isValid())
                fail(QStringLiteral("cor inválida \"%1\"").arg(fill));
        }
        object.stretch = stretch();
        if (m_xml.name() == u"line") {
            object.kind = ReportObjectKind::Line;
            // The two ends become the rectangle's corners as given, without normalising, so a
            // line's direction is kept.
            object.rect = QRectF(QPointF(number("x1", 0), number("y1", 0)), QPointF(number("x2", 0), number("y2", 0)));
            m_xml.skipCurrentElement();
            return object;
        }
        // Absent position and size values are 0.
        object.rect = QRectF(number("x", 0), number("y", 0), number("w", 0), number("h", 0));
        if (m_xml.name() == u"rect") {
            object.kind = ReportObjectKind::Rect;
            m_xml.skipCurrentElement();
            return object;
        }
        // Reached only after the shared attributes were read. Any name other than text fails here.
        if (m_xml.name() != u"text")
            unknownElement();
        object.kind = ReportObjectKind::Text;
        if (hasAttr("font"))
            object.font.family = attr("font").toString();
        object.font.size = number("size", object.font.size);
        // number already bounds the size to 0 to 10000. This narrows it to 1 to 400 points, so
        // "0.5" fails.
        if (!(object.font.size >= kMinimumFontSize && object.font.size <= kMaximumFontSize))
            fail(QStringLiteral("tamanho de fonte inválido \"%1\" (de %2 a %3 pontos)")
                     .arg(attr("size"))
                     .arg(kMinimumFontSize)
                     .arg(kMaximumFontSize));
        const auto style = attr("style");
        // Words are matched as substrings, so they may come in any order with any separator.
        object.font.bold = style.contains(u"bold");
        object.font.italic = style.contains(u"italic");
        object.font.underline = style.contains(u"underline");
        Qt::Alignment horizontal = Qt::AlignLeft;
        const auto align = attr("align");
        if (align == u"center")
            horizontal = Qt::AlignHCenter;
        else if (align == u"right")
            horizontal = Qt::AlignRight;
        else if (align == u"justify")
            horizontal = Qt::AlignJustify;
        else if (!align.isEmpty() && align != u"left")
            fail(QStringLiteral("alinhamento desconhecido \"%1\"").arg(align));
        Qt::Alignment vertical = Qt::AlignTop;
        const auto valign = attr("valign");
        // Any other valign value, unlike align, is left at top without a failure.
        if (valign == u"center")
            vertical = Qt::AlignVCenter;
        else if (valign == u"bottom")
            vertical = Qt::AlignBottom;
        object.alignment = horizontal | vertical;
        object.wordWrap = flag("wrap", true);
        object.frame = flag("frame", false);
        // ErrorOnUnexpectedElement makes a child element inside text an XML error, which checkEnd
        // turns into a failure.
        object.text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        checkEnd();
        return object;
    }

    QXmlStreamReader m_xml;
};

} // namespace

std::optional<ReportTemplate> ReportTemplateReader::read(const QByteArray& xml, const QString& sourceName)
{
    // Cleared first, so after a success m_error is empty.
    m_error.clear();
    try {
        // Each call builds a fresh Parser and reader, so nothing is kept from one read to the
        // next.
        return Parser(xml).parse();
    } catch (const ReadFailure& failure) {
        m_error = QStringLiteral("O modelo de relatório \"%1\" é inválido (linha %2): %3.")
                      .arg(sourceName).arg(failure.line).arg(failure.detail);
    }
    return std::nullopt;
}

std::optional<ReportTemplate> ReportTemplateReader::readFile(const QString& path)
{
    QFile file(path);
    // Existence is checked separately to give a not-found message. Other open failures carry the
    // system's error text.
    if (!file.exists()) {
        m_error = QStringLiteral("O modelo de relatório \"%1\" não foi encontrado.").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("O modelo de relatório \"%1\" não pôde ser lido: %2.").arg(path, file.errorString());
        return std::nullopt;
    }
    // The path is used as the source name, so messages name the file.
    return read(file.readAll(), path);
}
