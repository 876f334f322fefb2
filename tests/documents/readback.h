/*
 * Turns exported files back into text for assertions: pdftotext and pdfinfo for PDFs, a Python
 * one-liner for zip members such as an XLSX sheet, and an in-process scan for RTF. The process
 * helpers wait up to 60 seconds and use only standard output, so a missing tool or a timeout gives
 * empty text, -1 pages or an empty byte array rather than an error.
 */
#pragma once
// Reads exported documents back for checks: PDF through pdftotext, XLSX by
// unzipping its sheet XML, RTF reduced to its text.
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QString>

inline QString PdfText(const QString& path, const QStringList& extra = {})
{
    QProcess process;
    // Options in extra go before the path; "-" sends the text to standard output.
    process.start("pdftotext", QStringList{"-enc", "UTF-8"} + extra + QStringList{path, "-"});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline int PdfPageCount(const QString& path)
{
    QProcess process;
    process.start("pdfinfo", {path});
    process.waitForFinished(60000);
    const auto match = QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(process.readAllStandardOutput()));
    // -1 when pdfinfo printed no Pages line, for example because the file could not be read.
    return match.hasMatch() ? match.captured(1).toInt() : -1;
}

// One member of a zip file, read with Python's zipfile module.
inline QByteArray ZipMember(const QString& zipPath, const QString& member)
{
    QProcess process;
    process.start("/usr/bin/python3",
                  {"-c", "import sys,zipfile; sys.stdout.buffer.write(zipfile.ZipFile(sys.argv[1]).read(sys.argv[2]))",
                   zipPath, member});
    process.waitForFinished(60000);
    // A non-zero exit, such as for a member not in the archive, gives an empty array rather than
    // Python's error output.
    return process.exitCode() == 0 ? process.readAllStandardOutput() : QByteArray();
}

// The visible text of an RTF file: groups of destinations dropped, control
// words removed, \uN? turned back into characters.
inline QString RtfPlainText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray rtf = file.readAll();
    QString text;
    // The depth of the group being dropped, or -1 when no group is dropped; text stays off until
    // the brace that closes that same depth, so nested groups inside it are dropped too.
    int skipDepth = -1;
    int depth = 0;
    for (int i = 0; i < rtf.size(); ++i) {
        const char c = rtf.at(i);
        if (c == '{') {
            ++depth;
            if (skipDepth < 0 && (rtf.mid(i, 10) == "{\\fonttbl" || rtf.mid(i, 6) == "{\\info"))
                skipDepth = depth;
            continue;
        }
        if (c == '}') {
            if (depth == skipDepth)
                skipDepth = -1;
            --depth;
            continue;
        }
        if (skipDepth >= 0)
            continue;
        if (c == '\\') {
            const char next = i + 1 < rtf.size() ? rtf.at(i + 1) : '\0';
            // An escaped backslash or brace is literal text, not a control word or a group
            // boundary.
            if (next == '\\' || next == '{' || next == '}') {
                text += QChar(next);
                ++i;
                continue;
            }
            int j = i + 1;
            while (j < rtf.size() && std::isalpha(uchar(rtf.at(j))))
                ++j;
            const QByteArray word = rtf.mid(i + 1, j - i - 1);
            int k = j;
            if (k < rtf.size() && (rtf.at(k) == '-' || std::isdigit(uchar(rtf.at(k))))) {
                ++k;
                while (k < rtf.size() && std::isdigit(uchar(rtf.at(k))))
                    ++k;
            }
            const QByteArray parameter = rtf.mid(j, k - j);
            if (k < rtf.size() && rtf.at(k) == ' ')
                ++k;
            if (word == "u") {
                // Through a short and then ushort, so a negative parameter such as -3 maps back to
                // 65533.
                text += QChar(ushort(parameter.toShort()));
                if (k < rtf.size() && rtf.at(k) == '?')
                    ++k;
            } else if (word == "par" || word == "line") {
                // Paragraph and line breaks become newlines; every other control word produces no
                // text.
                text += u'\n';
            }
            // Set to k - 1 because the loop's ++i moves on to k.
            i = k - 1;
            continue;
        }
        // Line breaks in the RTF source are formatting, not text.
        if (c != '\n' && c != '\r')
            text += QChar(c);
    }
    return text;
}
