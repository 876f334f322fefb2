/*
 * Tab bar that stands for the open windows. Each tab stores its window name in its tab data, which
 * indexOfWindow searches. placeCloseButton keeps a close button on the current tab only and runs
 * after every insert, removal and change of current tab. tabSizeHint widens tabs so that this
 * moving button and the bold selected caption do not change tab widths. The close button and the
 * two context menu actions only emit signals; the owner closes the windows.
 */
#include "app/tfwindowtabs.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

TfWindowTabs::TfWindowTabs(QWidget* parent) : QTabBar(parent)
{
    setObjectName(QStringLiteral("PageControl"));
    setDocumentMode(true);
    setExpanding(false);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setStyleSheet(QStringLiteral("QTabBar::tab:selected { font-weight: bold; }"));

    m_menu = new QMenu(this);
    m_closeWindow = m_menu->addAction(QStringLiteral("Fechar a janela"));
    m_closeAll = m_menu->addAction(QStringLiteral("Fechar todas as janelas"));
    connect(m_closeWindow, &QAction::triggered, this, &TfWindowTabs::closeActiveRequested);
    connect(m_closeAll, &QAction::triggered, this, &TfWindowTabs::closeAllRequested);
    // Changing the current tab moves the close button with it.
    connect(this, &QTabBar::currentChanged, this, [this] { placeCloseButton(); });
}

// Linear search by stored name; returns the first match, or -1 when there is none or the bar is
// empty.
int TfWindowTabs::indexOfWindow(const QString& name) const
{
    for (int i = 0; i < count(); ++i)
        if (windowName(i) == name)
            return i;
    return -1;
}

QWidget* TfWindowTabs::activeCloseButton() const
{
    const int index = currentIndex();
    // Null when there is no current tab, as with an empty bar.
    return index < 0 ? nullptr : tabButton(index, QTabBar::RightSide);
}

QSize TfWindowTabs::tabSizeHint(int index) const
{
    // Room for the bold caption whichever tab is active, so captions never jump.
    QSize size = QTabBar::tabSizeHint(index);
    QFont bold = font();
    bold.setBold(true);
    const int extra = QFontMetrics(bold).horizontalAdvance(tabText(index))
                      - fontMetrics().horizontalAdvance(tabText(index));
    // The active tab's base hint already counts its close button, so other tabs get 20 px in its
    // place and widths stay put when the selection moves. A 100 px tab whose bold caption is 6 px
    // wider becomes 100 + 6 + 20 + 4 = 130 px when inactive.
    const int button = index == currentIndex() ? 0 : 20;   // the close button's place
    size.rwidth() += qMax(0, extra) + button + 4;
    return size;
}

void TfWindowTabs::contextMenuEvent(QContextMenuEvent* event)
{
    // Enabled states are refreshed at each right click, so an empty bar offers both entries
    // disabled.
    m_closeWindow->setEnabled(currentIndex() >= 0);
    m_closeAll->setEnabled(count() > 0);
    m_menu->popup(event->globalPos());
}

void TfWindowTabs::tabInserted(int index)
{
    QTabBar::tabInserted(index);
    placeCloseButton();
}

void TfWindowTabs::tabRemoved(int index)
{
    QTabBar::tabRemoved(index);
    placeCloseButton();
}

// Walks every tab: the current tab gains a button if it lacks one and every other tab loses any
// button it has, so at most one button exists.
void TfWindowTabs::placeCloseButton()
{
    const int current = currentIndex();
    for (int i = 0; i < count(); ++i) {
        QWidget* button = tabButton(i, QTabBar::RightSide);
        if (i == current && !button) {
            auto* close = new QToolButton(this);
            close->setObjectName(QStringLiteral("TabCloseButton"));
            close->setAutoRaise(true);
            close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
            close->setIconSize(QSize(10, 10));
            close->setFixedSize(16, 16);
            close->setToolTip(QStringLiteral("Fechar a janela"));
            close->setCursor(Qt::ArrowCursor);
            connect(close, &QToolButton::clicked, this, &TfWindowTabs::closeActiveRequested);
            setTabButton(i, QTabBar::RightSide, close);
        } else if (i != current && button) {
            // Detaches the button first, then has the event loop delete it later rather than
            // deleting it at once.
            setTabButton(i, QTabBar::RightSide, nullptr);
            button->deleteLater();
        }
    }
}
