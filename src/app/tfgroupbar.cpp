/*
 * A vertical stack of collapsible groups in a scroll area without a horizontal scroll bar, each
 * group a checkable bold header above a framed body of action buttons. The header's checked state
 * is whether the group is open, and its toggled signal drives setGroupOpen, which swaps the arrow
 * and shows or hides the body. Groups are looked up by name in m_groups, and m_order keeps the
 * order they were added in.
 */
#include "app/tfgroupbar.h"

#include <QAction>
#include <QFrame>
#include <QToolButton>
#include <QVBoxLayout>

TfGroupBar::TfGroupBar(QWidget* parent) : QScrollArea(parent)
{
    setObjectName(QStringLiteral("RzGroupBar"));
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setFrameShape(QFrame::NoFrame);
    auto* content = new QWidget;
    content->setBackgroundRole(QPalette::Window);
    m_layout = new QVBoxLayout(content);
    m_layout->setContentsMargins(4, 4, 4, 4);
    m_layout->setSpacing(4);
    // The stretch stays the layout's last item, so groups pack against the top.
    m_layout->addStretch(1);
    setWidget(content);
}

void TfGroupBar::addGroup(const QString& name, const QString& caption, const QList<QAction*>& actions)
{
    Group group;
    group.header = new QToolButton;
    group.header->setObjectName(name);
    group.header->setText(caption);
    group.header->setCheckable(true);
    // Every group starts open, with the down arrow.
    group.header->setChecked(true);
    group.header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    group.header->setArrowType(Qt::DownArrow);
    group.header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    group.header->setBackgroundRole(QPalette::Button);
    group.header->setAutoFillBackground(true);
    QFont bold = group.header->font();
    bold.setBold(true);
    group.header->setFont(bold);

    group.body = new QFrame;
    auto* bodyFrame = static_cast<QFrame*>(group.body);
    bodyFrame->setFrameShape(QFrame::StyledPanel);
    bodyFrame->setBackgroundRole(QPalette::Base);
    bodyFrame->setAutoFillBackground(true);
    auto* bodyLayout = new QVBoxLayout(group.body);
    bodyLayout->setContentsMargins(2, 2, 2, 2);
    bodyLayout->setSpacing(0);
    for (QAction* action : actions) {
        auto* button = new QToolButton;
        // Through its default action each button follows the action's text, icon, enabled state
        // and trigger.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        bodyLayout->addWidget(button);
    }

    connect(group.header, &QToolButton::toggled, this, [this, name](bool open) { setGroupOpen(name, open); });
    // Inserting at count() - 1 puts the header, then its body, just before the closing stretch, so
    // later groups appear below earlier ones.
    m_layout->insertWidget(m_layout->count() - 1, group.header);
    m_layout->insertWidget(m_layout->count() - 1, group.body);
    m_groups.insert(name, group);
    m_order << name;
}

bool TfGroupBar::isGroupOpen(const QString& name) const
{
    const auto it = m_groups.constFind(name);
    // An unknown name counts as closed.
    return it != m_groups.cend() && it->header->isChecked();
}

void TfGroupBar::setGroupOpen(const QString& name, bool open)
{
    const auto it = m_groups.constFind(name);
    if (it == m_groups.cend())
        return;
    // When the state differs, setChecked emits toggled and calls this method again, where the
    // states now match; both passes then set the same arrow and visibility.
    if (it->header->isChecked() != open)
        it->header->setChecked(open);   // comes back here through toggled
    it->header->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
    it->body->setVisible(open);
}

QToolButton* TfGroupBar::groupHeader(const QString& name) const
{
    const auto it = m_groups.constFind(name);
    // Null for a name that was never added.
    return it == m_groups.cend() ? nullptr : it->header;
}
