#pragma once
// The main window's side group bar: collapsible groups of action buttons,
// one under the other, scrolled when they do not fit.
#include <QList>
#include <QMap>
#include <QScrollArea>

class QAction;
class QToolButton;
class QVBoxLayout;

class TfGroupBar : public QScrollArea {
    Q_OBJECT
public:
    explicit TfGroupBar(QWidget* parent = nullptr);

    void addGroup(const QString& name, const QString& caption, const QList<QAction*>& actions);
    QStringList groupNames() const { return m_order; }
    bool isGroupOpen(const QString& name) const;
    void setGroupOpen(const QString& name, bool open);
    QToolButton* groupHeader(const QString& name) const;

private:
    struct Group {
        QToolButton* header = nullptr;
        QWidget* body = nullptr;
    };
    QVBoxLayout* m_layout;
    QStringList m_order;
    QMap<QString, Group> m_groups;
};
