#pragma once
// The tab row of the main window: one tab per open window, its data holding
// the window's name. The active tab is bold and carries the close button;
// a right click offers "Fechar a janela" and "Fechar todas as janelas".
#include <QTabBar>

class QAction;
class QMenu;

class TfWindowTabs : public QTabBar {
    Q_OBJECT
public:
    explicit TfWindowTabs(QWidget* parent = nullptr);

    // The window name of a tab; empty when out of range.
    QString windowName(int index) const { return tabData(index).toString(); }
    int indexOfWindow(const QString& name) const;

    QAction* closeWindowAction() const { return m_closeWindow; }
    QAction* closeAllAction() const { return m_closeAll; }
    QWidget* activeCloseButton() const;

signals:
    void closeActiveRequested();
    void closeAllRequested();

protected:
    QSize tabSizeHint(int index) const override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void tabInserted(int index) override;
    void tabRemoved(int index) override;

private:
    void placeCloseButton();

    QMenu* m_menu;
    QAction* m_closeWindow;
    QAction* m_closeAll;
};
