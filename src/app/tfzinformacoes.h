#pragma once
// A window of two tabs of read-only formatted text, each loaded from a rich
// text file of the current directory (optionally of the executable's folder),
// with a built-in text when the file is missing. The tool bar closes it and
// prints the active tab's text as plain lines. TfInformacoes and
// TfHistoricoVersoes differ only in their tabs.
#include "forms/tfzformbar.h"

#include <functional>

class QTabWidget;
class QTextBrowser;

struct InformationTab {
    QString title;         // "Informações Gerais"
    QString fileName;      // "leiame.rtf"
    QString builtInHtml;   // shown when the file is missing
    QString printPrefix;   // "Informações Gerais - "
};

class TfzInformacoes : public TfzFormBar {
    Q_OBJECT
public:
    TfzInformacoes(const QString& windowName, const QString& caption, const QList<InformationTab>& tabs,
                   bool executableFolderFallback, QWidget* parent = nullptr);

    // Sends the lines to the default printer. Throws PrinterError on an
    // input/output failure of the printer. Tests replace it.
    struct PrinterError : std::runtime_error { using std::runtime_error::runtime_error; };
    static std::function<void(const QStringList& lines)>& PrintLines();

    // The file a tab loads: current directory, then (when allowed) the
    // executable's folder; empty when neither has it.
    QString TabFile(int index) const;
    // The title and lines the print button sends for the active tab.
    QString PrintTitle() const;
    QStringList PrintedLines() const;
    void btnImprimirClick();

    QTabWidget* pcInformacoes;
    QList<QTextBrowser*> texts;

private:
    void loadTexts();

    QList<InformationTab> m_tabs;
    bool m_executableFallback;
};
