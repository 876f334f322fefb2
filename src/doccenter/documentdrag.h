#pragma once
// Dragging documents out of the document list: the list puts the names of
// its selected documents in a format of our own, and a drop target (the
// selected list, the recycle-bin button) takes only that format.
#include <QListWidget>
#include <QObject>

#include <functional>

class QMimeData;

class DocumentList : public QListWidget {
    Q_OBJECT
public:
    static const QString MimeType;
    explicit DocumentList(QWidget* parent = nullptr);
    static QMimeData* DocumentsData(const QStringList& names);
    static QStringList DocumentsIn(const QMimeData* data);

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;
};

// Installed on a widget (a list's viewport or a button): accepts drags of
// documents and hands the dropped names on.
class DocumentDropTarget : public QObject {
    Q_OBJECT
public:
    DocumentDropTarget(QWidget* target, std::function<void(const QStringList&)> dropped);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<void(const QStringList&)> m_dropped;
};
