#pragma once
// The ID edit of a row of another table: a search button inside the edit opens
// the table's search window, and leaving the edit looks the key up and shows
// the row's descriptive columns in read-only edits beside it, or says that no
// such row exists and keeps the focus in the ID edit. Every ID edit of the
// program goes through this one class.
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>

class QAction;
class QLineEdit;
class TfxDAC;
class TfzPesquisa;

// "Paciente \"%1\" não registrado!" and the others, by table; empty for a table without one.
QString IdNotRegisteredMessage(const QString& table);

class IdLookup : public QObject {
    Q_OBJECT
public:
    using SearchWindowFactory = std::function<std::unique_ptr<TfzPesquisa>()>;

    // table and keyColumn: the row looked up; valueColumns: "NOME", or several
    // joined by ";" ("NOME;ID_CONVENIO"), one per value edit in that order.
    // The lookup belongs to idEdit and goes with it.
    IdLookup(QLineEdit* idEdit, const QString& table, const QString& keyColumn, const QString& valueColumns,
             const QList<QLineEdit*>& valueEdits, TfxDAC* module, SearchWindowFactory searchWindow);

    // The lookup of an edit, if it has one.
    static IdLookup* of(const QLineEdit* idEdit);

    // The exit lookup runs only while this holds (for example while the window's
    // own record is being included or altered); by default always.
    void setActiveWhen(std::function<bool()> condition) { m_activeWhen = std::move(condition); }

    QLineEdit* idEdit() const { return m_idEdit; }
    QAction* searchAction() const { return m_searchAction; }

    // Leaving the ID edit. False when the key is unknown (message shown, focus
    // back in the ID edit); true otherwise, also when nothing was looked up.
    bool Lookup();
    // The search button: choose a row in the search window and move on.
    void SearchButtonClick();

signals:
    void lookedUp(bool found);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QLineEdit> m_idEdit;
    QObject* m_editObject;   // the same edit, compared without a cast while it is being destroyed
    QString m_table;
    QString m_keyColumn;
    QStringList m_valueColumns;
    QList<QPointer<QLineEdit>> m_valueEdits;
    TfxDAC* m_module;
    SearchWindowFactory m_searchWindow;
    std::function<bool()> m_activeWhen;
    QAction* m_searchAction;
    bool m_inLookup = false;
};

// The lookup over a search window class that names its table (Table) and key (KeyColumn).
template <class SearchWindow>
IdLookup* AttachIdLookup(QLineEdit* idEdit, const QString& valueColumns, const QList<QLineEdit*>& valueEdits,
                         TfxDAC* module)
{
    return new IdLookup(idEdit, SearchWindow::Table, SearchWindow::KeyColumn, valueColumns, valueEdits, module,
                        [] { return std::unique_ptr<TfzPesquisa>(new SearchWindow); });
}
