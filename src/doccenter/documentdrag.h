#pragma once
// Dragging documents out of the document list: the list puts the names of
// its selected documents in a format of our own, and a drop target (the
// selected list, the recycle-bin button) takes only that format.
#include <QHash>
#include <QListWidget>
#include <QObject>

#include <functional>

class QMimeData;

class DocumentList : public QListWidget {
    Q_OBJECT
public:
    static const QString MimeType;
    // What a file is, when a saved document produced it ("Receita Normal nº 12 · João · 05/03/2024"):
    // shown in a second column, the item's text staying the file name.
    static constexpr int DescriptionRole = Qt::UserRole + 1;
    explicit DocumentList(QWidget* parent = nullptr);
    // Puts each file's description beside it (none for a file missing from `descriptions`).
    void SetDescriptions(const QHash<QString, QString>& descriptions);
    QString DescriptionOf(int row) const;
    // The width of the file name column: the widest name, at most 45% of the list.
    int NameColumnWidth() const;
    static QMimeData* DocumentsData(const QStringList& names);
    static QStringList DocumentsIn(const QMimeData* data);

protected:
    QStringList mimeTypes() const override;
    void resizeEvent(QResizeEvent* event) override;
    QMimeData* mimeData(const QList<QListWidgetItem*>& items) const override;

private:
    int m_widestName = 0;
    bool m_described = false;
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
