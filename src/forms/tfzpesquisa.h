#pragma once
// The base of the search windows that ID edits open: the list half of
// TfzBrowseForm over one named query, refresh (F7), report (F9) and
// spreadsheet (F10) commands and ESC. Shown modally for one choice: after the
// modal call LastKey is 27 when the user left with ESC and 41 otherwise, and
// the query is still open on the chosen row.
#include "forms/tfzbrowseform.h"

#include <functional>
#include <memory>

class QAction;
class QMenu;
class TfDAC;

class TfzPesquisa : public TfzBrowseForm {
    Q_OBJECT
public:
    enum Command { Refresh, Report, Sheet, CommandCount };

    // query: the named query of the window's own data module that it lists;
    // keyColumn: its key, which also gives the base condition and order.
    TfzPesquisa(const QString& windowName, const QString& caption, ::DataSet TfDAC::*query, const QString& keyColumn,
                QWidget* parent = nullptr);
    ~TfzPesquisa() override;

    TfDAC* DatabaseObject() const { return m_module.get(); }
    QString KeyColumn() const { return m_keyColumn; }
    // The key of the current row as text (empty when the list is empty).
    QString ChosenKey() const;

    QAction* command(Command which) const { return m_commands[which]; }
    QMenu* menu() const { return m_menu; }   // "Opções": never shown, carries the shortcuts
    // Command tags: -1 disabled, -9 hidden.
    void setCommandTag(Command which, int tag);

    // Opens the catalogue's register to add a row (modally, over `parent`) and
    // returns the new row's key, empty when nothing was added.
    using NewRowWindow = std::function<QString(QWidget* parent)>;
    // Offers "Incluir Novo (F2)": the row added there comes back chosen.
    void setNewRowWindow(NewRowWindow window);
    QAction* newRowCommand() const { return m_newRow; }

public slots:
    virtual void btnRefreshClick();
    virtual void btnReportClick();
    virtual void btnSheetClick();
    void btnIncluirNovoClick();

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* event) override;

private:
    bool runnable(Command which) const;
    void applyCommandTags();

    std::unique_ptr<TfDAC> m_module;
    QString m_keyColumn;
    QString m_baseCondition;
    QString m_baseOrder;
    QAction* m_commands[CommandCount] = {};
    int m_commandTags[CommandCount] = {};
    QAction* m_reportSpacer = nullptr;
    QMenu* m_menu = nullptr;
    QAction* m_newRow = nullptr;
    NewRowWindow m_newRowWindow;
};
