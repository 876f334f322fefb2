#include "forms/tfzformbar.h"

#include <QAction>
#include <QApplication>
#include <QMap>
#include <QStyle>
#include <QToolBar>
#include <QVBoxLayout>

TfzFormBar::TfzFormBar(const QString& windowName, QWidget* parent)
    : TfzForm(windowName, parent), m_toolBar(new QToolBar(this)), m_body(new QVBoxLayout)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setFixedHeight(29);
    m_toolBar->setIconSize(QSize(20, 20));
    layout->addWidget(m_toolBar);
    layout->addLayout(m_body, 1);
    m_body->setContentsMargins(2, 2, 2, 2);

    m_closeAction = m_toolBar->addAction(ToolImage(0), QStringLiteral("Sair"));
    m_closeAction->setObjectName(QStringLiteral("btnClose"));
    m_closeAction->setToolTip(QStringLiteral("Sair"));
    connect(m_closeAction, &QAction::triggered, this, &TfzFormBar::btnCloseClick);
}

QIcon TfzFormBar::ToolImage(int index)
{
    static const QMap<int, QStyle::StandardPixmap> images{
        {0, QStyle::SP_DialogCloseButton},  {2, QStyle::SP_FileIcon},         {3, QStyle::SP_FileDialogDetailedView},
        {4, QStyle::SP_TrashIcon},          {5, QStyle::SP_DialogSaveButton}, {6, QStyle::SP_DialogCancelButton},
        {7, QStyle::SP_DialogYesButton},    {8, QStyle::SP_DialogNoButton},   {9, QStyle::SP_BrowserReload},
        {10, QStyle::SP_FileDialogContentsView}, {11, QStyle::SP_FileDialogListView},
    };
    return images.contains(index) ? QApplication::style()->standardIcon(images.value(index)) : QIcon();
}

void TfzFormBar::btnCloseClick() { close(); }

void TfzFormBar::FormShow()
{
    m_toolBar->setVisible(m_toolBar->actions().size() > 1);
    TfzForm::FormShow();
}
