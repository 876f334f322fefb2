/*
 * Builds a grid's width file path, converts widths between a list and one stored line, and reads
 * or writes that line. A caller reads the line, parses it for its column count, and later formats
 * and writes the widths back.
 */
#include "forms/columnwidths.h"

#include "core/appglobals.h"
#include "core/formats.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>

QString ColumnWidthsPath(const QString& windowName, const QString& gridName)
{
    return ProfilesFolder + windowName + gridName + QStringLiteral(".txt");
}

QList<int> ParseColumnWidths(const QString& line, int count)
{
    QList<int> widths;
    // Example with count 5 and line "120;;abc;-1;-5": 120, 160, 160, -1, 160. Empty and
    // non-numeric pieces fail toInt, and -5 is neither non-negative nor the hidden marker.
    for (int i = 1; i <= count; ++i) {
        const QString piece = PieceOf(line, i).trimmed();
        bool ok = false;
        const int width = piece.toInt(&ok);
        widths << (ok && (width >= 0 || width == HiddenColumnWidth) ? width : DefaultColumnWidth);
    }
    return widths;
}

QString FormatColumnWidths(const QList<int>& widths)
{
    QStringList pieces;
    for (int width : widths)
        pieces << QString::number(width);
    return pieces.join(u';');
}

QString ReadColumnWidthsLine(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives a null text; an empty file gives an empty but non-null
    // text, so callers can tell the two apart.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream stream(&file);
    const QString line = stream.readLine();
    return line.isNull() ? QStringLiteral("") : line;
}

bool WriteColumnWidthsLine(const QString& path, const QList<int>& widths)
{
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old widths in place.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    file.write(FormatColumnWidths(widths).toUtf8() + "\n");
    return file.commit();
}
