#pragma once
// The base of the windows that list and edit the rows of one table: the list
// half of TfzBrowseForm plus a record page of data-bound fields and the fixed
// command set (F2 include … F10 spreadsheet). Every write runs in the update
// transaction; database errors become short Portuguese messages.
#include "forms/fieldbinder.h"
#include "forms/tfzbrowseform.h"

class QAction;
class QMenu;
class TfxDAC;
class FbTransaction;

class QLineEdit;

// Sets the edit mask of a kind ("CNPJ", "CEP"…) on an edit; when the mask
// keeps no literals, a register stores only the typed characters. "FONE" and
// "FONE9" make the edit a telephone field (area code and 8 or 9 digits).
void ApplyEditMask(QLineEdit* edit, const QString& kind);

class TfzRegistro : public TfzBrowseForm {
    Q_OBJECT
public:
    enum Command { Incluir, Alterar, Excluir, Salvar, Cancelar, RepeatInsert, Refresh, Report, Sheet, CommandCount };

    explicit TfzRegistro(const QString& windowName, QWidget* parent = nullptr);

    int QueryBookmark = -1;
    QString CurrentOperation;     // "I", "A", "E" or empty
    TfxDAC* DatabaseObject = nullptr;
    FbTransaction* TransactionObject = nullptr;
    QString KeyNames;

    QAction* command(Command which) const { return m_commands[which]; }
    QMenu* menu() const { return m_menu; }   // "Cadastro", merged by the main window
    // Command tags: -1 disabled in every state, -9 hidden.
    void setCommandTag(Command which, int tag);
    bool repeatInsertOn() const { return m_repeatOn; }

    // Binds a control of the record page to a field of the query.
    void bindField(QWidget* control, const QString& fieldName);
    FieldBinder& binder() { return m_binder; }

    virtual void SetBrowseState();
    virtual void SetEditState();
    virtual void CancelEdit();
    // True when a field is missing or invalid (message shown, field focused).
    virtual bool DataValidateControl(QWidget* container, QTabWidget* tab = nullptr);
    virtual bool DataValidateRz(QWidget* form, QTabWidget* pages = nullptr);

public slots:
    virtual void btnIncluirClick();
    virtual void btnAlterarClick();
    virtual void btnExcluirClick();
    virtual void btnSalvarClick();
    virtual void btnCancelarClick();
    virtual void btnRefreshClick();
    virtual void btnRepeatInsertClick();
    virtual void btnReportClick();
    virtual void btnSheetClick();

protected:
    bool ready() const { return DataSet && TransactionObject && DatabaseObject; }
    bool runnable(Command which) const;
    bool editing() const;

    // The standard register steps, for windows over one table with an integer key.
    // keyEdit: the key's edit (read-only while editing), firstField: focused on include/alter.
    void StandardInclude(QWidget* keyEdit, QWidget* firstField);
    void StandardAlter(QWidget* keyEdit, QWidget* firstField);
    void StandardDelete(QWidget* keyEdit);
    void StandardSave(QWidget* keyEdit, const QString& keyField, const QString& table);
    // Moves the typed values into the row; false (message shown, field focused) on a value that does not fit.
    bool StoreEditedFields();
    void StandardActivate(const QString& baseCondition, const QString& baseOrder);

    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    bool FormKeyDown(QKeyEvent* event) override;
    void CurrentRecordChanged() override;

private:
    // After include or alter: marks the key edit and focuses the first field.
    void FocusRecord(QWidget* keyEdit, QWidget* firstField);

    void StoreMaskedTexts();
    void writeRow(const std::function<void()>& change);
    void applyCommandVisibility(bool browse);

    QAction* m_commands[CommandCount] = {};
    int m_commandTags[CommandCount] = {};
    QAction* m_reportSpacer = nullptr;
    QMenu* m_menu = nullptr;
    bool m_repeatOn = false;
    FieldBinder m_binder;
};
