/*
 * Builds the base paths, inside WorkFolder, under which saved and draft documents are written.
 */
#include "documents/documentfilenames.h"

#include "core/appglobals.h"

QString FileNamePart(const QString& text)
{
    QString part = text;
    for (QChar& c : part) {
        // Characters not allowed in Windows file names, and control characters, become '-', so
        // "a/b" gives "a-b".
        if (QStringLiteral("\\/:*?\"<>|").contains(c) || c.unicode() < 0x20)
            c = u'-';
    }
    return part;
}

QString DocumentBaseName(const QString& prefix, const QString& key)
{
    return WorkFolder + prefix + FileNamePart(key);
}

QString BaseNameOrDefault(const QString& given, const QString& defaultName)
{
    return given.trimmed().isEmpty() ? defaultName : given;
}

// The stamp has one-second resolution, so two previews a second apart get different names.
QString DraftBaseName(const QString& prefix, const QDateTime& when)
{
    return DocumentBaseName(prefix, QStringLiteral("Corrente_") + when.toString(QStringLiteral("yyyy-MM-dd_HHmmss")));
}
