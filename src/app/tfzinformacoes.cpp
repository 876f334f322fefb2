/*
 * Builds a tool-bar window whose tab widget holds one read-only text browser per InformationTab,
 * in the order of m_tabs, so index i of texts, m_tabs and the tab widget always name the same tab.
 * The constructor fills them through loadTexts, which takes each tab's rich text file found by
 * TabFile or else its built-in HTML. The print button turns the active tab into plain lines via
 * PrintedLines and hands them to the replaceable PrintLines function, turning only PrinterError
 * into a message.
 */
#include "app/tfzinformacoes.h"

#include "core/appglobals.h"
#include "core/messageservice.h"
#include "core/rtftext.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPrinter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Plain lines on the default printer, one page after another.
void PrintOnDefaultPrinter(const QStringList& lines)
{
    // Lines are drawn in the painter's default font without wrapping; an invalid default printer
    // or a failed begin throws PrinterError.
    QPrinter printer;
    QPainter painter;
    if (!printer.isValid() || !painter.begin(&printer))
        throw TfzInformacoes::PrinterError("printer");
    const QRect page = painter.viewport();
    const int lineHeight = painter.fontMetrics().lineSpacing();
    // y is a baseline, so the first line sits one line height down. On a 1000 px page with 20 px
    // lines, baselines 20 to 980 fit 49 lines, and the 50th starts a new page at 20.
    int y = lineHeight;
    for (const QString& line : lines) {
        if (y > page.height() - lineHeight) {
            if (!printer.newPage())
                throw TfzInformacoes::PrinterError("printer");
            y = lineHeight;
        }
        painter.drawText(0, y, line);
        y += lineHeight;
    }
    if (!painter.end())
        throw TfzInformacoes::PrinterError("printer");
}

} // namespace

std::function<void(const QStringList&)>& TfzInformacoes::PrintLines()
{
    // Defaults to the printer routine; callers may assign a replacement through the returned
    // reference.
    static std::function<void(const QStringList&)> print = PrintOnDefaultPrinter;
    return print;
}

TfzInformacoes::TfzInformacoes(const QString& windowName, const QString& caption, const QList<InformationTab>& tabs,
                               bool executableFolderFallback, QWidget* parent)
    : TfzFormBar(windowName, parent), m_tabs(tabs), m_executableFallback(executableFolderFallback)
{
    setWindowTitle(caption);
    QAction* print = toolBar()->addAction(ToolImage(10), QStringLiteral("Imprimir"));
    print->setObjectName(QStringLiteral("btnImprimir"));
    connect(print, &QAction::triggered, this, &TfzInformacoes::btnImprimirClick);

    pcInformacoes = new QTabWidget(this);
    pcInformacoes->setObjectName(QStringLiteral("pcInformacoes"));
    // texts receives the browsers in tab order, which loadTexts and PrintedLines rely on.
    for (const InformationTab& tab : m_tabs) {
        auto* text = new QTextBrowser(pcInformacoes);
        text->setReadOnly(true);
        text->setOpenExternalLinks(true);
        texts << text;
        pcInformacoes->addTab(text, tab.title);
    }
    bodyLayout()->addWidget(pcInformacoes);
    resize(640, 480);
    loadTexts();
}

QString TfzInformacoes::TabFile(int index) const
{
    // value() gives an empty tab for an out-of-range index; its empty file name points at a folder
    // rather than a file, so the result is empty.
    const QString name = m_tabs.value(index).fileName;
    const QString here = QDir::current().filePath(name);
    if (QFileInfo(here).isFile())
        return here;
    // The executable's folder is tried only when the constructor allowed it, and only after the
    // current directory misses.
    if (m_executableFallback && QFileInfo(ExeFolder + name).isFile())
        return ExeFolder + name;
    return QString();
}

void TfzInformacoes::loadTexts()
{
    for (int i = 0; i < m_tabs.size(); ++i) {
        const QString file = TabFile(i);
        // A missing file and a file that converts to empty HTML both fall back to the tab's
        // built-in text.
        const QString html = file.isEmpty() ? QString() : RtfFileToHtml(file);
        texts[i]->setHtml(html.isEmpty() ? m_tabs[i].builtInHtml : html);
    }
    pcInformacoes->setCurrentIndex(0);
}

QString TfzInformacoes::PrintTitle() const
{
    QString folder = QDir::current().dirName();
    // The current directory's name is cut at its first dot: a folder named Sistema.v2 prints as
    // Sistema, and one with no dot prints whole.
    const qsizetype dot = folder.indexOf(u'.');
    if (dot >= 0)
        folder.truncate(dot);
    return m_tabs.value(pcInformacoes->currentIndex()).printPrefix + folder;
}

QStringList TfzInformacoes::PrintedLines() const
{
    // The title, a blank line, then the active browser's plain text split at each newline; with no
    // active tab only the title and the blank line remain.
    QStringList lines = {PrintTitle(), QString()};
    const QTextBrowser* text = texts.value(pcInformacoes->currentIndex());
    if (text)
        lines += text->toPlainText().split(u'\n');
    return lines;
}

void TfzInformacoes::btnImprimirClick()
{
    // Only PrinterError becomes an error message; any other exception from the print function
    // reaches the caller.
    try {
        PrintLines()(PrintedLines());
    } catch (const PrinterError&) {
        ShowError(QStringLiteral("Erro durante a impressão"));
    }
}
