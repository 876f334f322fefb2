#pragma once
// The program's frame: a maximised window whose client area holds the open
// windows. Its creation installs the Brazilian formats, the help paths and the
// settings reset of a new version; its first showing runs the schema check;
// its activation shows the message the schema check may have left; closing it
// closes every other window and, on a database server, the connections.
#include <QMainWindow>

class QLabel;
class QMdiArea;
class TfxDACManager;

// " Quelvo 2016 -- Versão 16.1.0.0 -- 04/04/2023 -- Copyright ..."
QString MainStatusText();

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // The connection manager is closed at exit on a database server; it is
    // owned by start-up and may be null (no connections to close).
    explicit TfMain(TfxDACManager* connectionManager = nullptr, QWidget* parent = nullptr);

    QMdiArea* clientArea() const { return m_clientArea; }
    QString statusText() const;

    // Closes every window other than this one.
    void CloseChildWindows();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void FormShow();
    void FormActivate();

    TfxDACManager* m_connectionManager;
    QMdiArea* m_clientArea;
    QLabel* m_statusText;
    bool m_shown = false;
    bool m_themeChanged = false;  // set by a style change: the next showing repeats nothing
};
