/*
 * Reads just enough of a PDF to append to it. read follows startxref to the newest classic xref
 * table and its /Prev chain, filling a number-to-offset map in which newer entries win, and keeps
 * the newest trailer's /Size, /Root, /Info and /ID. objectBody slices an object's first value out
 * of the caller's bytes, which read keeps only by pointer, so that array must outlive the
 * structure. Value, ValueEnd and Reference parse dictionary text by position; lastPage walks the
 * page tree, and trailerFor and XrefSection build the update's trailer and table.
 */
#include "signing/pdfstructure.h"

#include <QRegularExpression>

namespace {

const QString Unrecognized = QStringLiteral("O documento PDF não pôde ser lido para a assinatura (%1).");

// The PDF white-space characters, NUL included.
bool IsSpace(char c)
{
    return c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

bool IsDelimiter(char c)
{
    return IsSpace(c) || c == '/' || c == '[' || c == ']' || c == '<' || c == '>' || c == '(' || c == ')';
}

// The end (exclusive) of the value starting at position at of the text.
qsizetype ValueEnd(const QByteArray& text, qsizetype at)
{
    if (at >= text.size())
        return at;
    const char c = text.at(at);
    // A dictionary ends at the ">>" that brings the nesting back to zero: "<< /A << /B 1 >> >>"
    // ends after its second ">>".
    if (c == '<' && at + 1 < text.size() && text.at(at + 1) == '<') {
        int depth = 0;
        for (qsizetype i = at; i + 1 < text.size(); ++i) {
            if (text.at(i) == '<' && text.at(i + 1) == '<') {
                ++depth;
                ++i;
            } else if (text.at(i) == '>' && text.at(i + 1) == '>') {
                --depth;
                ++i;
                if (depth == 0)
                    return i + 1;
            }
        }
        return text.size();
    }
    if (c == '[') {
        int depth = 0;
        for (qsizetype i = at; i < text.size(); ++i) {
            if (text.at(i) == '[')
                ++depth;
            else if (text.at(i) == ']' && --depth == 0)
                return i + 1;
        }
        return text.size();
    }
    // A backslash skips the character after it, so escaped parentheses do not change the depth.
    if (c == '(') {
        int depth = 0;
        for (qsizetype i = at; i < text.size(); ++i) {
            if (text.at(i) == '\\')
                ++i;
            else if (text.at(i) == '(')
                ++depth;
            else if (text.at(i) == ')' && --depth == 0)
                return i + 1;
        }
        return text.size();
    }
    // A hex string runs through its '>'; a name stops at the first delimiter, so "/Page/Parent"
    // yields "/Page".
    if (c == '<' || c == '/') {
        qsizetype i = at + 1;
        const char close = c == '<' ? '>' : 0;
        while (i < text.size() && (close ? text.at(i) != close : !IsDelimiter(text.at(i))))
            ++i;
        return close ? i + 1 : i;
    }
    // A number, or a reference "N G R".
    static const QRegularExpression Ref(QStringLiteral("^\\d+\\s+\\d+\\s+R"));
    // Only the next 32 bytes are tried as a reference, so "12 0 R" comes out whole, while a lone
    // number, true or null falls to the token scan below.
    const QRegularExpressionMatch match = Ref.match(QString::fromLatin1(text.mid(at, 32)));
    if (match.hasMatch())
        return at + match.capturedLength();
    qsizetype i = at;
    while (i < text.size() && !IsDelimiter(text.at(i)))
        ++i;
    return i;
}

qsizetype SkipSpace(const QByteArray& text, qsizetype at)
{
    while (at < text.size() && IsSpace(text.at(at)))
        ++at;
    return at;
}

} // namespace

QByteArray PdfStructure::Value(const QByteArray& dictionary, const QByteArray& key)
{
    // Walks the top level entry by entry: a name, then its value, whose end ValueEnd finds so
    // nested values are stepped over whole. Example: "/Parent" in "<< /Type /Page /Parent 3 0 R
    // >>" gives "3 0 R"; a key position holding no name, such as the closing ">>", ends the search
    // empty.
    qsizetype at = SkipSpace(dictionary, 0);
    if (!dictionary.mid(at).startsWith("<<"))
        return {};
    at += 2;
    while (true) {
        at = SkipSpace(dictionary, at);
        if (at >= dictionary.size() || dictionary.at(at) != '/')
            return {};
        const qsizetype nameEnd = ValueEnd(dictionary, at);
        const QByteArray name = dictionary.mid(at, nameEnd - at);
        const qsizetype valueStart = SkipSpace(dictionary, nameEnd);
        const qsizetype valueEnd = ValueEnd(dictionary, valueStart);
        if (name == key)
            return dictionary.mid(valueStart, valueEnd - valueStart);
        at = valueEnd;
    }
}

int PdfStructure::Reference(const QByteArray& value)
{
    // The whole value must be the reference: "3 0 R" gives 3, while "[3 0 R]" and "3" give 0.
    static const QRegularExpression Ref(QStringLiteral("^\\s*(\\d+)\\s+\\d+\\s+R\\s*$"));
    const QRegularExpressionMatch match = Ref.match(QString::fromLatin1(value));
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

QByteArray PdfStructure::WithEntry(const QByteArray& dictionary, const QByteArray& entry)
{
    // The last ">>" is the dictionary's own closing one, so the entry lands at its top level even
    // after nested dictionaries.
    const qsizetype close = dictionary.lastIndexOf(">>");
    QByteArray out = dictionary;
    return out.insert(close, ' ' + entry + '\n');
}

bool PdfStructure::read(const QByteArray& pdf, QString* error)
{
    // Only a pointer is kept; objectBody and lastPage read through it later.
    m_pdf = &pdf;
    m_offsets.clear();
    if (!pdf.startsWith("%PDF-")) {
        *error = Unrecognized.arg(QStringLiteral("não é um PDF"));
        return false;
    }
    const qsizetype start = pdf.lastIndexOf("startxref");
    if (start < 0) {
        *error = Unrecognized.arg(QStringLiteral("sem tabela de referências"));
        return false;
    }
    // The offset is the first line after the keyword, read from at most 24 bytes.
    m_lastXref = pdf.mid(start + 9, 24).trimmed().split('\n').value(0).trimmed().toLongLong();
    if (!readXref(m_lastXref, error, 0))
        return false;
    if (m_root == 0 || m_size == 0 || objectBody(m_root).isEmpty()) {
        *error = Unrecognized.arg(QStringLiteral("sem catálogo"));
        return false;
    }
    return true;
}

bool PdfStructure::readXref(qsizetype offset, QString* error, int depth)
{
    const QByteArray& pdf = *m_pdf;
    // Only classic tables are read, so a cross-reference stream fails here; the depth limit stops
    // a /Prev chain that loops.
    if (depth > 32 || offset <= 0 || offset >= pdf.size() || !pdf.mid(offset, 4).startsWith("xref")) {
        *error = Unrecognized.arg(QStringLiteral("tabela de referências em formato não suportado"));
        return false;
    }
    const qsizetype trailer = pdf.indexOf("trailer", offset);
    if (trailer < 0) {
        *error = Unrecognized.arg(QStringLiteral("sem trailer"));
        return false;
    }
    const QList<QByteArray> tokens = pdf.mid(offset + 4, trailer - offset - 4).simplified().split(' ');
    // The table is read as tokens: a subsection "first count", then count triples "offset
    // generation n|f"; "5 2" followed by "100 00000 n 200 00000 n" maps 5 to 100 and 6 to 200.
    // Free entries are skipped, and an object already mapped keeps its offset, since the newest
    // table is read first.
    for (qsizetype i = 0; i + 1 < tokens.size();) {
        const int first = tokens.at(i).toInt();
        const int count = tokens.at(i + 1).toInt();
        i += 2;
        for (int n = 0; n < count && i + 2 < tokens.size() + 0; ++n, i += 3)
            if (tokens.at(i + 2) == "n" && !m_offsets.contains(first + n))
                m_offsets.insert(first + n, tokens.at(i).toLongLong());
    }
    const qsizetype dictStart = SkipSpace(pdf, trailer + 7);
    const QByteArray dictionary = pdf.mid(dictStart, ValueEnd(pdf, dictStart) - dictStart);
    // Only the newest trailer sets these; older trailers in the chain contribute only their /Prev.
    if (depth == 0) {
        m_size = Value(dictionary, "/Size").toInt();
        m_root = Reference(Value(dictionary, "/Root"));
        m_info = Value(dictionary, "/Info");
        m_id = Value(dictionary, "/ID");
    }
    const QByteArray previous = Value(dictionary, "/Prev");
    return previous.isEmpty() || readXref(previous.toLongLong(), error, depth + 1);
}

QByteArray PdfStructure::objectBody(int number) const
{
    const qsizetype offset = m_offsets.value(number, -1);
    if (offset < 0 || !m_pdf)
        return {};
    const QByteArray& pdf = *m_pdf;
    const QByteArray header = QByteArray::number(number) + ' ';
    // The offset must begin with "N " for this object, so a wrong offset gives empty rather than
    // another object's body.
    if (!pdf.mid(offset, header.size()).startsWith(header))
        return {};
    const qsizetype bodyStart = pdf.indexOf("obj", offset);
    const qsizetype bodyEnd = pdf.indexOf("endobj", bodyStart);
    if (bodyStart < 0 || bodyEnd < 0)
        return {};
    const qsizetype valueStart = SkipSpace(pdf, bodyStart + 3);
    // Only the first value after "obj" is taken, so for a stream object this is its dictionary
    // without the stream data.
    return pdf.mid(valueStart, ValueEnd(pdf, valueStart) - valueStart);
}

PdfPageInfo PdfStructure::lastPage(QString* error) const
{
    PdfPageInfo page;
    QByteArray box;
    // Descends from /Pages always taking the last kid, keeping the nearest /MediaBox seen on the
    // way so an inherited one applies; 32 levels at most.
    int node = Reference(Value(objectBody(m_root), "/Pages"));
    for (int depth = 0; node != 0 && depth < 32; ++depth) {
        const QByteArray body = objectBody(node);
        if (!Value(body, "/MediaBox").isEmpty())
            box = Value(body, "/MediaBox");
        if (Value(body, "/Type") == "/Page") {
            page.object = node;
            page.body = body;
            break;
        }
        const QList<QByteArray> kids = Value(body, "/Kids").replace('[', ' ').replace(']', ' ').simplified().split(' ');
        // Example: /Kids [4 0 R 7 0 R] becomes the tokens "4 0 R 7 0 R", and the third from the
        // end, 7, is the next node.
        node = kids.size() >= 3 && kids.last() == "R" ? kids.at(kids.size() - 3).toInt() : 0;
    }
    const QList<QByteArray> corners = box.replace('[', ' ').replace(']', ' ').simplified().split(' ');
    if (page.object == 0 || corners.size() != 4) {
        *error = Unrecognized.arg(QStringLiteral("sem páginas"));
        return {};
    }
    const QByteArray annots = Value(page.body, "/Annots");
    // An indirect /Annots must point to an array object, which is then the object written again
    // instead of the page.
    if (!annots.isEmpty() && !annots.startsWith('[')) {
        page.annotsObject = Reference(annots);
        page.annotsArray = objectBody(page.annotsObject);
        if (!page.annotsArray.startsWith('[')) {
            *error = Unrecognized.arg(QStringLiteral("anotações em formato não suportado"));
            return {};
        }
    }
    // From [llx lly urx ury]: [0 0 595 842] gives x 0, y 0, width 595 and height 842.
    page.box = QRectF(corners.at(0).toDouble(), corners.at(1).toDouble(),
                      corners.at(2).toDouble() - corners.at(0).toDouble(),
                      corners.at(3).toDouble() - corners.at(1).toDouble());
    return page;
}

QByteArray PdfPageInfo::withAnnotation(const QByteArray& reference) const
{
    // An indirect array gets the reference just before its final ']'.
    if (annotsObject != 0)
        return annotsArray.left(annotsArray.size() - 1) + ' ' + reference + ']';
    const QByteArray annots = PdfStructure::Value(body, "/Annots");
    if (annots.isEmpty())
        return PdfStructure::WithEntry(body, "/Annots [" + reference + ']');
    QByteArray out = body;
    // An inline array is found again by its text in the body and replaced with a copy ending in
    // the new reference.
    const qsizetype at = out.indexOf(annots);
    return out.replace(at, annots.size(), annots.left(annots.size() - 1) + ' ' + reference + ']');
}

QByteArray PdfStructure::trailerFor(int newSize) const
{
    // /Info and /ID are copied as their original text; /Prev points readers at the table read
    // first, chaining the old tables behind the new one.
    QByteArray out = "<< /Size " + QByteArray::number(newSize) + " /Root " + QByteArray::number(m_root) + " 0 R";
    if (!m_info.isEmpty())
        out += " /Info " + m_info;
    if (!m_id.isEmpty())
        out += " /ID " + m_id;
    return out + " /Prev " + QByteArray::number(m_lastXref) + " >>";
}

QByteArray PdfStructure::XrefSection(QList<QPair<int, qsizetype>> offsets)
{
    // Sorted by object number, each run of consecutive numbers becomes one subsection: objects 5,
    // 12 and 13 give "5 1" and "12 2".
    std::sort(offsets.begin(), offsets.end());
    QByteArray out = "xref\n";
    for (qsizetype i = 0; i < offsets.size();) {
        qsizetype j = i + 1;
        while (j < offsets.size() && offsets.at(j).first == offsets.at(j - 1).first + 1)
            ++j;
        out += QByteArray::number(offsets.at(i).first) + ' ' + QByteArray::number(j - i) + '\n';
        for (; i < j; ++i)
            out += QByteArray::number(offsets.at(i).second).rightJustified(10, '0') + " 00000 n\r\n";
    }
    return out;
}
