/*
 * Reads a settings file into a list of lines, edits that list in memory and writes it back whole,
 * so comments, order and unknown lines survive a change. load must run before value, setValue or
 * entries see anything, and save reuses the byte order mark and line break found by load. Section
 * and key names are matched regardless of letter case. IniReadString and IniWriteString each do
 * one load, one lookup or change, and one save.
 */
#include "core/inifile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

namespace {

const QByteArray Utf8ByteOrderMark("\xEF\xBB\xBF");

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool hasLineBreak(const QString& text)
{
    return text.contains(QLatin1Char('\n')) || text.contains(QLatin1Char('\r'));
}

} // namespace

IniFile::IniFile(QString path) : m_path(std::move(path)) {}

IniFile::LoadResult IniFile::load()
{
    // State is cleared first, so a missing or unreadable file leaves no lines from an earlier
    // load.
    m_lines.clear();
    m_byteOrderMark = false;
    if (!QFileInfo::exists(m_path))
        return LoadResult::Missing;

    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return LoadResult::Failed;
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return LoadResult::Failed;

    // The mark is taken off before decoding and remembered, so that save can put it back.
    if (bytes.startsWith(Utf8ByteOrderMark)) {
        m_byteOrderMark = true;
        bytes.remove(0, Utf8ByteOrderMark.size());
    }
    // Files written on Windows may still be in the ANSI code page: read them as
    // Latin-1 rather than losing their accented letters.
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = QString::fromLatin1(bytes);

    // Any CRLF in the file makes CRLF the break for every line written back.
    m_lineBreak = text.contains(QLatin1String("\r\n")) ? QStringLiteral("\r\n")
                                                       : QStringLiteral("\n");
    if (text.isEmpty())
        return LoadResult::Loaded;
    // The final break is not a line of its own; without the chop, each save would add an empty
    // line.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    m_lines = text.split(QLatin1Char('\n'));
    for (QString& line : m_lines) {
        // Splitting at LF and then dropping a trailing CR reads LF, CRLF and mixed files alike.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return LoadResult::Loaded;
}

bool IniFile::save() const
{
    QSaveFile file(m_path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray bytes;
    if (m_byteOrderMark)
        bytes += Utf8ByteOrderMark;
    // Lines are written as UTF-8, even when load fell back to Latin-1.
    for (const QString& line : m_lines)
        bytes += (line + m_lineBreak).toUtf8();
    // QSaveFile replaces the file only on commit, so a short write leaves the old file as it was.
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

bool IniFile::sectionName(const QString& line, QString* name)
{
    // "[ Geral ] x" gives "Geral"; text after the first ']' is ignored.
    const QString text = line.trimmed();
    if (!text.startsWith(QLatin1Char('[')))
        return false;
    const qsizetype close = text.indexOf(QLatin1Char(']'));
    if (close < 0)
        return false;
    *name = text.mid(1, close - 1).trimmed();
    return true;
}

bool IniFile::keyLine(const QString& line, KeyLine* parsed)
{
    // The split is at the first '=', so a value may itself contain '='; key and value are both
    // trimmed.
    const qsizetype equals = line.indexOf(QLatin1Char('='));
    if (equals < 0)
        return false;
    const QString key = line.left(equals).trimmed();
    if (key.isEmpty())
        return false;
    parsed->key = key;
    parsed->value = line.mid(equals + 1).trimmed();
    return true;
}

IniFile::KeyLine IniFile::findKey(const QString& section, const QString& key) const
{
    bool inSection = false;
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        // Every header resets inSection, so a section name that appears twice is searched in both
        // places and the first matching key wins.
        if (sectionName(m_lines.at(i), &name)) {
            inSection = sameName(name, section);
            continue;
        }
        KeyLine parsed;
        if (inSection && keyLine(m_lines.at(i), &parsed) && sameName(parsed.key, key)) {
            parsed.index = i;
            return parsed;
        }
    }
    return {};
}

int IniFile::firstSectionLine(const QString& section) const
{
    for (int i = 0; i < m_lines.size(); ++i) {
        QString name;
        if (sectionName(m_lines.at(i), &name) && sameName(name, section))
            return i;
    }
    return -1;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    return findKey(section.trimmed(), key.trimmed()).index >= 0;
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    const KeyLine found = findKey(section.trimmed(), key.trimmed());
    return found.index >= 0 ? found.value : defaultValue;
}

bool IniFile::setValue(const QString& sectionText, const QString& keyText, const QString& value)
{
    const QString section = sectionText.trimmed();
    const QString key = keyText.trimmed();
    // Line breaks, a ']' in the section, or a '=' or leading '[' in the key would read back as
    // other lines, so such input is refused.
    if (section.isEmpty() || key.isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || section.contains(QLatin1Char(']'))
        || key.contains(QLatin1Char('=')) || key.startsWith(QLatin1Char('['))) {
        return false;
    }

    const KeyLine found = findKey(section, key);
    if (found.index >= 0) {
        // The existing key keeps its spelling, but the spacing around '=' is lost: "Nome = a"
        // becomes "Nome=b".
        m_lines[found.index] = found.key + QLatin1Char('=') + value;
        return true;
    }

    const QString newLine = key + QLatin1Char('=') + value;
    // A new key goes into the first section of that name.
    const int header = firstSectionLine(section);
    if (header >= 0) {
        // After the section's last non-blank line, before the blank lines that
        // separate it from the next section.
        int insertAt = header + 1;
        for (int i = header + 1; i < m_lines.size(); ++i) {
            QString name;
            if (sectionName(m_lines.at(i), &name))
                break;
            if (!m_lines.at(i).trimmed().isEmpty())
                insertAt = i + 1;
        }
        m_lines.insert(insertAt, newLine);
        return true;
    }

    // A new section at the end is set off by one blank line, unless the file already ends with
    // one.
    if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty())
        m_lines.append(QString());
    m_lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
    m_lines.append(newLine);
    return true;
}

void IniFile::eraseSection(const QString& sectionText)
{
    const QString section = sectionText.trimmed();
    bool inSection = false;
    QStringList kept;
    for (const QString& line : std::as_const(m_lines)) {
        QString name;
        // Header lines switch inSection before the test, so a matching header goes with its keys
        // while the next header is kept; every section of that name is removed.
        if (sectionName(line, &name))
            inSection = sameName(name, section);
        if (!inSection)
            kept << line;
    }
    m_lines = kept;
}

QList<QPair<QString, QString>> IniFile::entries(const QString& sectionText) const
{
    const QString section = sectionText.trimmed();
    QList<QPair<QString, QString>> found;
    bool inSection = false;
    // Keys come from every section of that name in file order, duplicates included; lines without
    // '=' are skipped.
    for (const QString& line : m_lines) {
        QString name;
        if (sectionName(line, &name)) {
            inSection = sameName(name, section);
            continue;
        }
        KeyLine parsed;
        if (inSection && keyLine(line, &parsed))
            found.append({parsed.key, parsed.value});
    }
    return found;
}

QString IniReadString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue)
{
    // A blank section or key gives empty rather than the default; a missing file gives the
    // default, and an unreadable one gives empty.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return QString();
    IniFile file(path);
    switch (file.load()) {
    case IniFile::LoadResult::Missing:
        return defaultValue;
    case IniFile::LoadResult::Failed:
        return QString();
    case IniFile::LoadResult::Loaded:
        break;
    }
    return file.value(section, key, defaultValue);
}

bool IniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value)
{
    // A blank section or key is ignored and counts as success; a missing file loads as empty and
    // is created by save.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty())
        return true;
    IniFile file(path);
    // An unreadable file is not rewritten from nothing: its other keys would be lost.
    if (file.load() == IniFile::LoadResult::Failed)
        return false;
    return file.setValue(section, key, value) && file.save();
}
