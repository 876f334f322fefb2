/*
 * Handles file and printing chores for the forms: picking a folder, listing the files that match a
 * mask in name order, and printing plain text. PrintRichText turns an edit's text into lines
 * through PrintedLines. PrintLines then draws one line per line height on the given printer or the
 * default one, and starts a new page when the next line would run past the bottom. Any failure
 * ends in one error message.
 */
#include "forms/foldersandprinting.h"

#include "core/appglobals.h"
#include "core/messageservice.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFontMetrics>
#include <QPainter>
#include <QPrinter>
#include <QTextEdit>

QString BrowseForFolder(const QString& title)
{
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), title);
}

bool ListFiles(const QString& folder, const QString& mask, QStringList& list, bool fullPath)
{
    // A blank folder falls back to AppFolder, and if that is empty too, the current directory is
    // used below.
    const QString path = folder.trimmed().isEmpty() ? AppFolder : folder;
    QString pattern = mask.trimmed();
    // "*.*" means every file, also those without an extension.
    if (pattern.isEmpty() || pattern == QLatin1String("*.*"))
        pattern = QStringLiteral("*");

    const QDir dir(path.isEmpty() ? QDir::currentPath() : path);
    const QFileInfoList files = dir.entryInfoList({pattern}, QDir::Files | QDir::NoDotAndDotDot,
                                                  QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& file : files)
        list << (fullPath ? file.absoluteFilePath() : file.fileName());
    // Appends without clearing first, so a list that already held entries gives true even when
    // nothing matched.
    return !list.isEmpty();
}

QStringList PrintedLines(const QString& text, const QString& title)
{
    QStringList lines;
    if (!title.isEmpty())
        lines << title << QString();
    QString body = text;
    // Windows line breaks become single newlines before the split, so "a\r\nb\r\n" gives the two
    // lines "a" and "b".
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (body.endsWith(QLatin1Char('\n')))
        body.chop(1);  // a final line break does not start another line
    if (!body.isEmpty())
        lines << body.split(QLatin1Char('\n'));
    return lines;
}

namespace {

bool PrintLines(QPrinter& printer, const QStringList& lines)
{
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    const int lineHeight = QFontMetrics(painter.font(), painter.device()).lineSpacing();
    int y = 0;
    for (const QString& line : lines) {
        // A page breaks only after at least one line is on it (y > 0), so a line taller than the
        // page still prints instead of producing blank pages.
        if (y + lineHeight > page.height() && y > 0) {
            if (!printer.newPage())
                return false;
            y = 0;
        }
        painter.drawText(QRect(0, y, page.width(), lineHeight), Qt::AlignLeft | Qt::TextSingleLine, line);
        y += lineHeight;
    }
    return painter.end();
}

} // namespace

bool PrintRichText(const QTextEdit* edit, const QString& title, QPrinter* printer)
{
    const QStringList lines = PrintedLines(edit ? edit->toPlainText() : QString(), title);
    bool printed = false;
    if (printer) {
        printed = PrintLines(*printer, lines);
    } else {
        QPrinter defaultPrinter;
        printed = defaultPrinter.isValid() && PrintLines(defaultPrinter, lines);
    }
    if (!printed)
        ShowError(QStringLiteral("Erro durante a impressão"));
    return printed;
}
