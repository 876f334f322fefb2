#include "doccenter/documentdrag.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>

const QString DocumentList::MimeType = QStringLiteral("application/x-quelvo-documents");

DocumentList::DocumentList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setDefaultDropAction(Qt::CopyAction);
}

QMimeData* DocumentList::DocumentsData(const QStringList& names)
{
    auto* data = new QMimeData;
    data->setData(MimeType, names.join(QLatin1Char('\n')).toUtf8());
    return data;
}

QStringList DocumentList::DocumentsIn(const QMimeData* data)
{
    if (!data || !data->hasFormat(MimeType))
        return {};
    return QString::fromUtf8(data->data(MimeType)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QStringList DocumentList::mimeTypes() const { return {MimeType}; }

QMimeData* DocumentList::mimeData(const QList<QListWidgetItem*>& items) const
{
    QStringList names;
    for (const QListWidgetItem* item : items)
        names << item->text();
    return DocumentsData(names);
}

DocumentDropTarget::DocumentDropTarget(QWidget* target, std::function<void(const QStringList&)> dropped)
    : QObject(target), m_dropped(std::move(dropped))
{
    target->setAcceptDrops(true);
    target->installEventFilter(this);
}

bool DocumentDropTarget::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDropEvent*>(event);
        if (drag->mimeData()->hasFormat(DocumentList::MimeType)) {
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        const QStringList names = DocumentList::DocumentsIn(drop->mimeData());
        if (names.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        m_dropped(names);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
