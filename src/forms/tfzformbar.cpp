/*
 * Builds a window whose tool bar sits above a body layout that derived windows fill. The tool bar
 * starts with one close button and shows only when a derived window has added buttons of its own.
 * ToolImage maps the image numbers that derived windows use to bundled pictures, some tinted with
 * a fixed colour or with the style's button-text colour.
 */
#include "forms/tfzformbar.h"

#include "forms/bundledicons.h"

#include <QAction>
#include <QApplication>
#include <QToolBar>
#include <QVBoxLayout>

TfzFormBar::TfzFormBar(const QString& windowName, QWidget* parent)
    : TfzForm(windowName, parent), m_toolBar(new QToolBar(this)), m_body(new QVBoxLayout)
{
    // Zero margins and spacing let the tool bar run flush with the window edges; the body gets
    // stretch 1, so it takes all the height the fixed 29-pixel tool bar leaves.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setFixedHeight(29);
    m_toolBar->setIconSize(QSize(20, 20));
    layout->addWidget(m_toolBar);
    layout->addLayout(m_body, 1);
    m_body->setContentsMargins(2, 2, 2, 2);

    // The close action must be the first action: FormShow counts actions and treats anything
    // beyond this one as a derived window's own button.
    m_closeAction = m_toolBar->addAction(ToolImage(0), QStringLiteral("Sair"));
    m_closeAction->setObjectName(QStringLiteral("btnClose"));
    m_closeAction->setToolTip(QStringLiteral("Sair"));
    connect(m_closeAction, &QAction::triggered, this, &TfzFormBar::btnCloseClick);
}

QIcon TfzFormBar::ToolImage(int index)
{
    // Breeze pictures; line drawings take the style's text colour (or a colour of
    // their own), so an enabled command never looks greyed out.
    const QColor text = QApplication::palette().color(QPalette::Active, QPalette::ButtonText);
    const QColor green(0x27, 0xae, 0x60);
    const QColor blue(0x29, 0x80, 0xb9);
    const QColor red(0xda, 0x44, 0x53);
    // Index 1 has no picture and falls to the default, as does any number outside 0–11: the result
    // is an empty QIcon.
    switch (index) {
    case 0:
        return BundledIcon(QStringLiteral("application-exit"));
    case 2:
        return BundledIcon(QStringLiteral("list-add"), green);
    case 3:
        return BundledIcon(QStringLiteral("document-edit"), text);
    case 4:
        return BundledIcon(QStringLiteral("edit-delete"));
    case 5:
        return BundledIcon(QStringLiteral("document-save"), blue);
    case 6:
        return BundledIcon(QStringLiteral("dialog-cancel"), red);
    case 7:
        return BundledIcon(QStringLiteral("media-playlist-repeat"), green);
    case 8:
        return BundledIcon(QStringLiteral("media-repeat-none"), text);
    case 9:
        return BundledIcon(QStringLiteral("view-refresh"), text);
    case 10:
        return BundledIcon(QStringLiteral("document-print"), text);
    case 11:
        return BundledIcon(QStringLiteral("x-office-spreadsheet"));
    default:
        return {};
    }
}

void TfzFormBar::btnCloseClick() { close(); }

void TfzFormBar::FormShow()
{
    // With only the close action the tool bar is hidden, and ESC or the window frame closes the
    // window. Its visibility is settled before the base show steps run.
    m_toolBar->setVisible(m_toolBar->actions().size() > 1);
    TfzForm::FormShow();
}
