#pragma once
// Our own INI document: "[Section]" lines and "key=value" lines, names compared
// without letter case, keys may hold blanks ("Work Folder"). Every line of the
// file is kept as it was read, damaged ones included, so that a write changes
// only the line of its key. Saved through a temporary file and a rename.
#include <QString>
#include <QPair>
#include <QStringList>

class IniFile {
public:
    enum class LoadResult { Loaded, Missing, Failed };

    explicit IniFile(QString path);

    LoadResult load();
    bool save() const;

    bool contains(const QString& section, const QString& key) const;
    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = QString()) const;
    // False (and nothing changed) when the names or the value would not survive
    // a round trip: line breaks anywhere, "=" in the key, "]" in the section,
    // a key starting with "[", blank names.
    bool setValue(const QString& section, const QString& key, const QString& value);
    // Removes every header of the section and the lines under it.
    void eraseSection(const QString& section);
    // The key=value lines of the section, in file order (every header of that name).
    QList<QPair<QString, QString>> entries(const QString& section) const;

    const QStringList& lines() const { return m_lines; }

private:
    struct KeyLine { int index = -1; QString key; QString value; };
    static bool sectionName(const QString& line, QString* name);
    static bool keyLine(const QString& line, KeyLine* parsed);
    KeyLine findKey(const QString& section, const QString& key) const;
    int firstSectionLine(const QString& section) const;

    QString m_path;
    QStringList m_lines;
    QString m_lineBreak = QStringLiteral("\n");
    bool m_byteOrderMark = false;
};

// The settings helpers every window uses. Section and key are trimmed; a blank
// one reads as an empty text and writes nothing (true). A missing file, section
// or key reads as the default; a file that exists but cannot be read gives an
// empty text. A write creates file and section as needed; false when it fails.
QString IniReadString(const QString& path, const QString& section, const QString& key,
                      const QString& defaultValue);
bool IniWriteString(const QString& path, const QString& section, const QString& key,
                    const QString& value);
