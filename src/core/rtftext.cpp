/*
 * Converts RTF bytes into simple HTML paragraphs, keeping bold, italic and underline. RtfReader
 * walks the bytes once with a stack of CharacterState, one per open group: '{' pushes a copy of
 * the current state and '}' pops it, so formatting and hiding end with their group. Plain bytes
 * are gathered, decoded from code page 1252 in runs, and written into the current paragraph
 * wrapped in the state's tags; each \par closes a <p>. Hidden destinations drop everything until
 * their group closes.
 */
#include "core/rtftext.h"

#include "core/win1252.h"

#include <QFile>

#include <cctype>
#include <vector>

namespace {

struct CharacterState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool hidden = false;     // a destination whose text is not shown
    int unicodeSkip = 1;     // \ucN: characters that follow a \uN as its fallback
};

bool IsHiddenDestination(const QByteArray& word)
{
    // Exact, case-sensitive match against the control word; a match hides the rest of the current
    // group and its nested groups.
    static const QList<QByteArray> names = {"fonttbl", "colortbl", "stylesheet", "info", "pict", "header",
                                            "footer", "headerl", "headerr", "footerl", "footerr", "object",
                                            "listtable", "listoverridetable", "rsidtbl", "generator",
                                            "themedata", "colorschememapping", "latentstyles", "datastore",
                                            "xmlnstbl", "mmathPr", "fldinst", "filetbl", "revtbl"};
    return names.contains(word);
}

class RtfReader {
public:
    explicit RtfReader(const QByteArray& data) : m_data(data) {}

    QString html()
    {
        // The base state is never popped (size check below), so unbalanced closing braces cannot
        // empty the stack.
        m_states.push_back({});
        while (m_pos < m_data.size()) {
            const char c = m_data[m_pos];
            if (c == '{') {
                ++m_pos;
                flushBytes();
                m_states.push_back(m_states.back());
                m_groupStart = true;
            } else if (c == '}') {
                ++m_pos;
                flushBytes();
                if (m_states.size() > 1)
                    m_states.pop_back();
                m_groupStart = false;
            } else if (c == '\\') {
                controlWord();
            } else if (c == '\r' || c == '\n') {
                ++m_pos;
            } else {
                ++m_pos;
                m_groupStart = false;
                if (m_pendingSkip > 0) {
                    --m_pendingSkip;
                    continue;
                }
                appendByte(c);
            }
        }
        // At the end a paragraph is written only when it holds text.
        closeParagraph(true);
        return m_out;
    }

private:
    CharacterState& state() { return m_states.back(); }

    void controlWord()
    {
        ++m_pos;   // the backslash
        if (m_pos >= m_data.size())
            return;
        const char first = m_data[m_pos];
        // Read before it is cleared, so "\*" hides a group only when it comes right after "{".
        const bool groupStart = m_groupStart;
        m_groupStart = false;
        if (!std::isalpha(static_cast<unsigned char>(first))) {
            ++m_pos;
            if (first == '\'') {
                const bool ok = m_pos + 2 <= m_data.size();
                const int value = ok ? m_data.mid(m_pos, 2).toInt(nullptr, 16) : 0;
                m_pos += 2;
                if (m_pendingSkip > 0) {
                    --m_pendingSkip;
                    return;
                }
                appendByte(static_cast<char>(value));
            } else if (first == '*') {
                if (groupStart)
                    state().hidden = true;   // an optional destination we do not know
            } else if (first == '~') {
                appendText(QString(QChar(0x00A0)));
            } else if (first == '\\' || first == '{' || first == '}') {
                appendByte(first);
            } else if (first == '\r' || first == '\n') {
                closeParagraph(false);
            }
            return;
        }
        const qsizetype start = m_pos;
        while (m_pos < m_data.size() && std::isalpha(static_cast<unsigned char>(m_data[m_pos])))
            ++m_pos;
        const QByteArray word = m_data.mid(start, m_pos - start);
        bool hasNumber = false;
        int number = 0;
        const qsizetype numberStart = m_pos;
        // An optional number, possibly negative, follows the letters: "\b0" gives word "b" and
        // number 0.
        if (m_pos < m_data.size() && (m_data[m_pos] == '-' || std::isdigit(static_cast<unsigned char>(m_data[m_pos])))) {
            ++m_pos;
            while (m_pos < m_data.size() && std::isdigit(static_cast<unsigned char>(m_data[m_pos])))
                ++m_pos;
            number = m_data.mid(numberStart, m_pos - numberStart).toInt(&hasNumber);
        }
        if (m_pos < m_data.size() && m_data[m_pos] == ' ')
            ++m_pos;   // the delimiter belongs to the word
        apply(word, hasNumber, number);
    }

    void apply(const QByteArray& word, bool hasNumber, int number)
    {
        // A word with no number, or a non-zero one, switches on: "\b" and "\b1" set bold, "\b0"
        // clears it.
        const bool on = !hasNumber || number != 0;
        // Bytes gathered so far are written with the formatting they were read under, before the
        // state changes.
        flushBytes();
        if (IsHiddenDestination(word)) {
            state().hidden = true;
        } else if (word == "par") {
            closeParagraph(false);
        } else if (word == "line") {
            appendRaw(QStringLiteral("<br>"));
        } else if (word == "tab") {
            appendRaw(QStringLiteral("&nbsp;&nbsp;&nbsp;&nbsp;"));
        } else if (word == "b") {
            state().bold = on;
        } else if (word == "i") {
            state().italic = on;
        } else if (word == "ul") {
            state().underline = on;
        } else if (word == "ulnone") {
            state().underline = false;
        } else if (word == "plain") {
            state().bold = state().italic = state().underline = false;
        } else if (word == "uc" && hasNumber) {
            state().unicodeSkip = qMax(0, number);
        } else if (word == "u" && hasNumber) {
            appendText(QString(QChar(static_cast<char16_t>(number < 0 ? number + 65536 : number))));
            m_pendingSkip = state().unicodeSkip;
        } else if (word == "emdash") {
            appendText(QString(QChar(0x2014)));
        } else if (word == "endash") {
            appendText(QString(QChar(0x2013)));
        } else if (word == "bullet") {
            appendText(QString(QChar(0x2022)));
        } else if (word == "lquote" || word == "rquote") {
            appendText(QString(QChar(word == "lquote" ? 0x2018 : 0x2019)));
        } else if (word == "ldblquote" || word == "rdblquote") {
            appendText(QString(QChar(word == "ldblquote" ? 0x201C : 0x201D)));
        }
    }

    void appendByte(char c)
    {
        // Bytes inside a hidden destination never reach m_bytes, so flushBytes writes only shown
        // text.
        if (state().hidden)
            return;
        m_bytes.append(c);
    }

    void appendText(const QString& text)
    {
        if (state().hidden)
            return;
        flushBytes();
        writeRun(text.toHtmlEscaped());
    }

    void appendRaw(const QString& html)
    {
        if (state().hidden)
            return;
        flushBytes();
        writeRun(html);
    }

    // Bytes gathered in the file's code page become text in one step.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = FromWin1252(m_bytes);
        m_bytes.clear();
        writeRun(text.toHtmlEscaped());
    }

    // Each run carries its own opening and closing tags, nested bold, italic, underline, so
    // adjacent runs with equal formatting still get separate tags.
    void writeRun(const QString& html)
    {
        if (html.isEmpty())
            return;
        QString open, close;
        if (state().bold) { open += QStringLiteral("<b>"); close.prepend(QStringLiteral("</b>")); }
        if (state().italic) { open += QStringLiteral("<i>"); close.prepend(QStringLiteral("</i>")); }
        if (state().underline) { open += QStringLiteral("<u>"); close.prepend(QStringLiteral("</u>")); }
        m_paragraph += open + html + close;
    }

    void closeParagraph(bool atEnd)
    {
        if (!state().hidden || atEnd)
            flushBytes();
        if (atEnd && m_paragraph.isEmpty())
            return;
        // A \par inside a hidden destination writes nothing; an empty shown paragraph is written
        // as "&nbsp;" rather than an empty <p>.
        if (!atEnd && state().hidden)
            return;
        m_out += QStringLiteral("<p>") + (m_paragraph.isEmpty() ? QStringLiteral("&nbsp;") : m_paragraph)
                 + QStringLiteral("</p>\n");
        m_paragraph.clear();
    }

    QByteArray m_data;
    qsizetype m_pos = 0;
    std::vector<CharacterState> m_states;
    QByteArray m_bytes;
    QString m_paragraph;
    QString m_out;
    int m_pendingSkip = 0;
    bool m_groupStart = false;
};

} // namespace

QString RtfToHtml(const QByteArray& rtf)
{
    // Only bytes starting with "{\rtf" after leading blanks are read; anything else gives an empty
    // text.
    if (!rtf.trimmed().startsWith("{\\rtf"))
        return QString();
    return RtfReader(rtf).html();
}

QString RtfFileToHtml(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened also gives an empty text, the same as one that is not RTF.
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return RtfToHtml(file.readAll());
}
