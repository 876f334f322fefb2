/*
 * Builds nine commands into the toolbar and a "Cadastro" menu, each wired to a click handler that
 * first checks runnable() and, for those that touch the data, ready(). Include and alter switch to
 * edit state (grid and navigation disabled, list tab hidden, binder editable) and start an append
 * or edit on DataSet. Save, delete and cancel end through writeRow or CancelEdit, which refresh
 * the query and return to browse state. Two validators walk the bound controls and stop at the
 * first missing or invalid value, warning and focusing it. The Standard* helpers chain these steps
 * for single-table windows with an integer key, and the Form* overrides keep the state in step
 * with showing, activating and closing the window.
 */
#include "forms/tfzregistro.h"

#include "forms/phonefield.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "data/fberror.h"
#include "data/tfxdac.h"
#include "data/unitofwork.h"
#include "forms/databaseerror.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "forms/tbzdbgrid.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolBar>

namespace {

// Rows follow the Command enum, because the constructor indexes this table and its handler array
// with the same i. Refresh (F7) therefore sits after RepeatInsert (F8), and the keys are not in
// numeric order.
const TfzBrowseForm::CommandText Commands[] = {
    {"Incluir (F2)", "Incluir", Qt::Key_F2, 2, "btnIncluir"},
    {"Alterar (F3)", "Alterar", Qt::Key_F3, 3, "btnAlterar"},
    {"Excluir (F4)", "Excluir", Qt::Key_F4, 4, "btnExcluir"},
    {"Salvar (F5)", "Salvar", Qt::Key_F5, 5, "btnSalvar"},
    {"Cancelar (F6)", "Cancelar", Qt::Key_F6, 6, "btnCancelar"},
    {"Repetir Inclusão (F8)", "Repetir Inclusão", Qt::Key_F8, 8, "btnRepeatInsert"},
    {"Atualizar (F7)", "Atualizar", Qt::Key_F7, 9, "btnRefresh"},
    {"Relatório (F9)", "Relatório", Qt::Key_F9, 10, "btnReport"},
    {"Planilha (F10)", "Planilha", Qt::Key_F10, 11, "btnSheet"},
};

// Gives the value of a QSpinBox or QDoubleSpinBox, and 0 for any other control.
double NumericValue(const QWidget* control)
{
    if (auto* spin = qobject_cast<const QSpinBox*>(control))
        return spin->value();
    if (auto* number = qobject_cast<const QDoubleSpinBox*>(control))
        return number->value();
    return 0;
}

} // namespace

TfzRegistro::TfzRegistro(const QString& windowName, QWidget* parent)
    : TfzBrowseForm(windowName, QStringLiteral("Consulta"), QStringLiteral("Registro"), parent)
{
    // The title is replaced by the window title in FormShow.
    m_menu = new QMenu(QStringLiteral("Cadastro"), this);
    using Handler = void (TfzRegistro::*)();
    // Must stay in the order of Commands and of the enum: handlers[i] is connected to the action
    // built from Commands[i].
    const Handler handlers[] = {&TfzRegistro::btnIncluirClick,  &TfzRegistro::btnAlterarClick,
                                &TfzRegistro::btnExcluirClick,  &TfzRegistro::btnSalvarClick,
                                &TfzRegistro::btnCancelarClick, &TfzRegistro::btnRepeatInsertClick,
                                &TfzRegistro::btnRefreshClick,  &TfzRegistro::btnReportClick,
                                &TfzRegistro::btnSheetClick};
    for (int i = 0; i < CommandCount; ++i) {
        // A separator goes before Report, so Report and Sheet form their own group; m_reportSpacer
        // is kept so that applyCommandVisibility can hide it when both commands are hidden.
        if (i == Report) {
            m_reportSpacer = toolBar()->addSeparator();
            m_menu->addSeparator();
        }
        QAction* action = AddCommand(Commands[i], m_menu);
        connect(action, &QAction::triggered, this, handlers[i]);
        m_commands[i] = action;
    }
    AddCloseCommands(m_menu);

    // Report and Sheet start hidden (tag -9); a descendant shows them by giving another tag
    // through setCommandTag.
    setCommandTag(Report, -9);
    setCommandTag(Sheet, -9);
    pages()->setCurrentIndex(0);
    // A double-click on a grid row opens the record page of that row.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        pages()->setCurrentWidget(detailPage());
        detailPage()->setFocus();
    });
}

void TfzRegistro::setCommandTag(Command which, int tag)
{
    // The tag is stored, then visibility and enabling are reapplied for the current state: browse
    // when the DataSet is not in Edit or Insert.
    m_commandTags[which] = tag;
    applyCommandVisibility(!editing());
}

bool TfzRegistro::runnable(Command which) const
{
    const QAction* action = m_commands[which];
    // applyCommandVisibility enables RepeatInsert only in edit state, yet this check ignores
    // enabling, so the toggle also works while browsing; every other command must be both visible
    // and enabled.
    if (which == RepeatInsert)
        return action->isVisible();
    return action->isEnabled() && action->isVisible();
}

bool TfzRegistro::editing() const
{
    // True only with a DataSet that is in Edit or Insert state.
    return DataSet && (DataSet->state() == ::DataSet::State::Edit || DataSet->state() == ::DataSet::State::Insert);
}

void TfzRegistro::bindField(QWidget* control, const QString& fieldName)
{
    const DataSetDef& definition = DataSet->definition();
    const FieldDef* field = definition.field(fieldName);
    FieldDef fallback;
    fallback.name = fieldName;
    // A field name the query does not define is bound through a default FieldDef carrying only the
    // name.
    m_binder.bind(control, field ? *field : fallback);
    m_binder.setEditable(editing());
}

void TfzRegistro::applyCommandVisibility(bool browse)
{
    for (int i = 0; i < CommandCount; ++i) {
        // Include, alter, delete, refresh, report and sheet are enabled only while browsing; save,
        // cancel and repeat-insert only while editing. A tag of -1 disables a command in both
        // states, and -9 hides it whatever the state.
        const bool browseCommand = i == Incluir || i == Alterar || i == Excluir || i == Refresh || i == Report || i == Sheet;
        m_commands[i]->setVisible(m_commandTags[i] != -9);
        m_commands[i]->setEnabled(m_commandTags[i] != -1 && (browseCommand == browse));
    }
    // Example: Report tagged -9 and Sheet visible keeps the separator; both tagged -9 hides it.
    m_reportSpacer->setVisible(m_commands[Report]->isVisible() || m_commands[Sheet]->isVisible());
    m_commands[RepeatInsert]->setIcon(TfzFormBar::ToolImage(m_repeatOn ? 7 : 8));
}

void TfzRegistro::SetBrowseState()
{
    grid()->setEnabled(true);
    applyCommandVisibility(true);
    CurrentOperation.clear();
    pages()->setTabVisible(0, true);
    navigationStrip()->setEnabled(true);
    m_binder.setEditable(false);
    // Reloads the fields from the current row; CurrentRecordChanged does so only when the DataSet
    // has left Edit or Insert.
    CurrentRecordChanged();
}

void TfzRegistro::SetEditState()
{
    grid()->setEnabled(false);
    if (DataSet && DataSet->fieldCount() > 0)
        QueryBookmark = DataSet->recNo();
    applyCommandVisibility(false);
    pages()->setCurrentWidget(detailPage());
    // Hiding the list tab keeps the user on the record page until the edit ends.
    pages()->setTabVisible(0, false);
    navigationStrip()->setEnabled(false);
    m_binder.setEditable(true);
}

void TfzRegistro::CancelEdit()
{
    if (DataSet) {
        DataSet->cancel();
        // The bookmark is restored only while it is still inside the rows. Example: bookmark 5
        // after a refresh that left 3 rows stays on the row where cancel left it. It is reset to
        // -1 either way.
        if (QueryBookmark >= 0 && QueryBookmark < DataSet->rowCount())
            DataSet->setRecNo(QueryBookmark);
        QueryBookmark = -1;
        grid()->showCurrentRecord();
    }
    SetBrowseState();
}

void TfzRegistro::CurrentRecordChanged()
{
    // Skipped while editing, so typed values are not replaced by the stored row.
    if (DataSet && !editing())
        m_binder.load(*DataSet);
}

void TfzRegistro::btnIncluirClick()
{
    if (!runnable(Incluir) || !ready())
        return;
    // An empty DataSet goes through OpenEmptyQuery before the append.
    if (DataSet->isEmpty())
        OpenEmptyQuery();
    CurrentOperation = QStringLiteral("I");
    // SetEditState runs before append, so QueryBookmark holds the row the user was on and not the
    // new one.
    SetEditState();
    DataSet->append();
    m_binder.load(*DataSet);
}

void TfzRegistro::btnAlterarClick()
{
    // Alter also needs a current record (recNo of 0 or more).
    if (!runnable(Alterar) || !ready() || DataSet->recNo() < 0)
        return;
    CurrentOperation = QStringLiteral("A");
    SetEditState();
    DataSet->edit();
    m_binder.load(*DataSet);
}

void TfzRegistro::writeRow(const std::function<void()>& change)
{
    // The change runs inside a UnitOfWork and is committed only when it returns normally. A
    // database error or a DataSetError is shown as a message. Either way the query is refreshed
    // and the edit cancelled, which returns to browse state; any other exception leaves this
    // method.
    try {
        UnitOfWork work(*DatabaseObject);
        change();
        work.commit();
        RefreshQuery();
        CancelEdit();
    } catch (const FbError& error) {
        ShowDatabaseError(error);
        RefreshQuery();
        CancelEdit();
    } catch (const DataSetError& error) {
        ShowMessage(QString::fromUtf8(error.what()));
        RefreshQuery();
        CancelEdit();
    }
}

void TfzRegistro::btnExcluirClick()
{
    if (!runnable(Excluir) || !ready())
        return;
    // No confirmation is asked here; StandardDelete asks before calling this.
    CurrentOperation = QStringLiteral("E");
    writeRow([this] { DataSet->deleteRecord(); });
    SetBrowseState();
}

void TfzRegistro::btnSalvarClick()
{
    if (!runnable(Salvar) || !ready())
        return;
    // Key values are taken before the post, because writeRow refreshes the query; locate then
    // finds the saved row in the refreshed data. KeyNames is split on ";" and matched without
    // case. Example: "ID;EMPRESA" with a field named Id gives keyFields ["Id"] and its value as
    // text.
    const QStringList keyNames = KeyNames.split(u';', Qt::SkipEmptyParts);
    QStringList keyFields;
    QVariantList keyValues;
    for (int i = 0; i < DataSet->fieldCount(); ++i) {
        const QString name = DataSet->fieldName(i);
        if (keyNames.contains(name, Qt::CaseInsensitive)) {
            keyFields << name;
            keyValues << DataSet->fieldValue(name).toString();
        }
    }
    // Posts only in edit state; otherwise the call only relocates the row.
    if (editing())
        writeRow([this] { DataSet->post(); });
    if (!keyFields.isEmpty() && DataSet->isOpen()) {
        DataSet->locate(keyFields, keyValues);
        grid()->showCurrentRecord();
        CurrentRecordChanged();
    }
}

void TfzRegistro::btnCancelarClick()
{
    if (!runnable(Cancelar))
        return;
    CancelEdit();
}

void TfzRegistro::btnRefreshClick()
{
    if (!runnable(Refresh))
        return;
    // Refresh is done through ClearSearch.
    ClearSearch();
}

void TfzRegistro::btnRepeatInsertClick()
{
    if (!runnable(RepeatInsert))
        return;
    // The icon follows the toggle: image 7 when on, 8 when off.
    m_repeatOn = !m_repeatOn;
    m_commands[RepeatInsert]->setIcon(TfzFormBar::ToolImage(m_repeatOn ? 7 : 8));
}

void TfzRegistro::btnReportClick()
{
    if (runnable(Report))
        ShowNoReport();
}

void TfzRegistro::btnSheetClick()
{
    if (runnable(Sheet))
        ShowNoSheet();
}

bool TfzRegistro::DataValidateControl(QWidget* container, QTabWidget* tab)
{
    // Only direct children of the container are checked, and only when bound to a field and of one
    // of four kinds: line edit, spin box, combo box or plain-text memo.
    for (QWidget* control : container->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (BoundFieldName(control).isEmpty())
            continue;
        const bool lineEdit = qobject_cast<QLineEdit*>(control) != nullptr;
        const bool numeric = qobject_cast<QAbstractSpinBox*>(control) != nullptr;
        const bool combo = qobject_cast<QComboBox*>(control) != nullptr;
        const bool memo = qobject_cast<QPlainTextEdit*>(control) != nullptr;
        if (!lineEdit && !numeric && !combo && !memo)
            continue;
        int tag = TagOf(control);
        // Tag -91 is treated as -1 (required) and -92 as -2 (checked only when filled). Tags of 0
        // or more are not validated.
        tag = tag == -91 ? -1 : tag == -92 ? -2 : tag;
        if (tag >= 0)
            continue;
        // Shows the container's page when the container is a page of tab; otherwise the current
        // page stays.
        if (tab)
            tab->setCurrentIndex(tab->indexOf(container) >= 0 ? tab->indexOf(container) : tab->currentIndex());
        const QString label = BoundFieldLabel(control);
        // Upper-cased, so a hint written "cpf" or "Cnpj" still selects the document check.
        const QString hint = HintOf(control).toUpper();
        QString message;
        const QString text = lineEdit ? EditText(static_cast<QLineEdit*>(control)).trimmed()
                             : combo  ? static_cast<QComboBox*>(control)->currentText().trimmed()
                             : memo   ? static_cast<QPlainTextEdit*>(control)->toPlainText().trimmed()
                                      : QString();
        // A CPF or CNPJ hint checks only a non-empty text.
        auto documentCheck = [&] {
            if (hint.contains(QStringLiteral("CPF")) && !text.isEmpty() && !IsValidCPF(text))
                message = InvalidValueMessage(label);
            else if (hint.contains(QStringLiteral("CNPJ")) && !text.isEmpty() && !IsValidCNPJ(text))
                message = InvalidValueMessage(label);
        };
        if (!control->isEnabled())
            continue;
        if (tag == -2) {
            if (lineEdit)
                documentCheck();
        } else if (tag == -1) {
            // For a required spin box, zero counts as missing. Example: a QSpinBox at 0 under tag
            // -1 gives the must-have-value message.
            if (numeric && NumericValue(control) == 0)
                message = MustHaveValueMessage(label);
            else if (combo && text.isEmpty())
                message = MustHaveValueMessage(label);
            else if (combo) {
                // A required combo must hold a text that is exactly one of its items.
                auto* box = static_cast<QComboBox*>(control);
                if (box->findText(text, Qt::MatchExactly) < 0)
                    message = InvalidValueMessage(label);
            } else if ((memo || lineEdit) && text.isEmpty())
                message = MustHaveValueMessage(label);
            else if (lineEdit)
                documentCheck();
        }
        if (!message.isEmpty()) {
            ShowWarning(message);
            FocusForTyping(control);
            return true;
        }
    }
    return false;
}

bool TfzRegistro::DataValidateRz(QWidget* form, QTabWidget* pages)
{
    // Unlike DataValidateControl, every descendant of form is checked, spin boxes are not checked,
    // and the disabled check comes before any page switch.
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (BoundFieldName(control).isEmpty() || !control->isEnabled())
            continue;
        int tag = TagOf(control);
        tag = tag == -91 ? -1 : tag == -92 ? -2 : tag;
        const QString hint = HintOf(control).toUpper();
        if (pages && tag < 0) {
            // A "#" followed by a digit in the hint names the page to show. Example: hint "CNPJ#2"
            // with tag -1 selects page 2. The switch happens for each checked control with a
            // negative tag, whether or not it fails.
            const int mark = hint.indexOf(u'#');
            if (mark >= 0 && mark + 1 < hint.size() && hint.at(mark + 1).isDigit())
                pages->setCurrentIndex(hint.at(mark + 1).digitValue());
        }
        auto* edit = qobject_cast<QLineEdit*>(control);
        auto* combo = qobject_cast<QComboBox*>(control);
        auto* memo = qobject_cast<QPlainTextEdit*>(control);
        if (!edit && !combo && !memo)
            continue;
        const QString text = edit ? EditText(edit).trimmed() : combo ? combo->currentText().trimmed()
                                                                      : memo->toPlainText().trimmed();
        const QString label = BoundFieldLabel(control);
        QString message;
        const bool cpfWrong = edit && hint.contains(QStringLiteral("CPF")) && !text.isEmpty() && !IsValidCPF(text);
        const bool cnpjWrong = edit && hint.contains(QStringLiteral("CNPJ")) && !text.isEmpty() && !IsValidCNPJ(text);
        // An optional field (-2) fails only on a wrong CPF or CNPJ; a required one (-1) also fails
        // when empty or not one of its combo's items.
        if (tag == -2 && (cpfWrong || cnpjWrong))
            message = InvalidValueMessage(label);
        else if (tag == -1) {
            if (text.isEmpty())
                message = MustHaveValueMessage(label);
            else if (combo && combo->findText(text, Qt::MatchExactly) < 0)
                message = InvalidValueMessage(label);
            else if (cpfWrong)
                message = QStringLiteral("O campo \"%1\" não contém valor válido...!").arg(label);
            else if (cnpjWrong)
                message = InvalidValueMessage(label);
        }
        if (!message.isEmpty()) {
            ShowWarning(message);
            FocusForTyping(control);
            return true;
        }
    }
    return false;
}

void TfzRegistro::StandardInclude(QWidget* keyEdit, QWidget* firstField)
{
    // The qualified call skips any override of btnIncluirClick in a descendant.
    TfzRegistro::btnIncluirClick();
    FocusRecord(keyEdit, firstField);
}

void TfzRegistro::StandardAlter(QWidget* keyEdit, QWidget* firstField)
{
    auto* key = qobject_cast<QLineEdit*>(keyEdit);
    // An empty key edit means there is no record to alter, so nothing happens.
    if (key && key->text().trimmed().isEmpty())
        return;
    TfzRegistro::btnAlterarClick();
    FocusRecord(keyEdit, firstField);
}

void TfzRegistro::FocusRecord(QWidget* keyEdit, QWidget* firstField)
{
    // Only when include or alter actually entered edit state.
    if (!editing())
        return;
    if (keyEdit) {
        keyEdit->setProperty("keyEdit", true);
        m_binder.setEditable(true);
    }
    if (firstField)
        firstField->setFocus(Qt::OtherFocusReason);
}

void TfzRegistro::StandardDelete(QWidget* keyEdit)
{
    auto* key = qobject_cast<QLineEdit*>(keyEdit);
    if (key && key->text().trimmed().isEmpty())
        return;
    // The empty-key and readiness checks run before the question, so no question is asked when
    // deletion cannot run.
    if (!runnable(Excluir) || !ready())
        return;
    if (AskYesNo(QStringLiteral("Eliminar o registro?"), QStringLiteral("Yes")))
        TfzRegistro::btnExcluirClick();
}

bool TfzRegistro::StoreEditedFields()
{
    // store gives the first control whose value could not be put into the row, or null when all
    // were stored.
    QWidget* wrong = m_binder.store(*DataSet);
    if (!wrong)
        return true;
    ShowWarning(InvalidValueMessage(BoundFieldLabel(wrong)));
    FocusForTyping(wrong);
    return false;
}

void TfzRegistro::StandardSave(QWidget* keyEdit, const QString& keyField, const QString& table)
{
    if (!runnable(Salvar) || !ready() || !editing())
        return;
    // Order matters: validation first, then the typed values go into the row, then the masks'
    // literals are stripped from it.
    if (DataValidateControl(detailPage()))
        return;
    if (!StoreEditedFields())
        return;
    StoreMaskedTexts();
    // The new key is read in the same unit of work as the row's insert, which
    // the save commits; whatever leaves here uncommitted is rolled back.
    {
        UnitOfWork work(*DatabaseObject);
        // For an include, the key field gets the value GetMaxInteger returns for the table's
        // max(key). On a database error the unit of work is rolled back, the error shown, and the
        // window stays in edit state.
        if (CurrentOperation == u"I") {
            try {
                DataSet->setFieldValue(keyField, DatabaseObject->GetMaxInteger(
                                                     QStringLiteral(" select max(%1) from %2 ").arg(keyField, table),
                                                     QStringLiteral("Update")));
            } catch (const FbError& error) {
                work.rollback();
                ShowDatabaseError(error);
                return;
            }
        }
        TfzRegistro::btnSalvarClick();
    }
    if (keyEdit)
        keyEdit->setProperty("keyEdit", true);
    // With repeat on and the save completed, a new include starts right away, with no field given
    // the focus.
    if (m_repeatOn && !editing())
        StandardInclude(keyEdit, nullptr);
}

void ApplyEditMask(QLineEdit* edit, const QString& kind)
{
    // A fixed-length mask would drop the area code and the ninth digit of a mobile.
    if (kind.compare(QStringLiteral("FONE"), Qt::CaseInsensitive) == 0
        || kind.compare(QStringLiteral("FONE9"), Qt::CaseInsensitive) == 0) {
        MakePhoneField(edit);
        return;
    }
    // Other kinds take their Qt input mask from MaskFor; the "maskStoresLiterals" property tells
    // StoreMaskedTexts whether to strip the literals.
    const QString mask = MaskFor(kind);
    edit->setInputMask(QtInputMaskFor(mask));
    edit->setProperty("maskStoresLiterals", MaskStoresLiterals(mask));
}

void TfzRegistro::StoreMaskedTexts()
{
    // A mask whose literals are not kept stores only the typed characters
    // ("12345678000190", not "12.345.678/0001-90"), as the column expects.
    for (const QPointer<QWidget>& control : m_binder.controls()) {
        auto* edit = qobject_cast<QLineEdit*>(control.data());
        // Skips controls other than line edits, unmasked edits, edits whose mask keeps its
        // literals or has no "maskStoresLiterals" property, and edits bound to a field the query
        // does not define or marks read-only.
        if (!edit || edit->inputMask().isEmpty() || !edit->property("maskStoresLiterals").isValid()
            || edit->property("maskStoresLiterals").toBool() || !DataSet->definition().field(BoundFieldName(edit)))
            continue;
        if (DataSet->definition().field(BoundFieldName(edit))->readOnly)
            continue;
        QString typed;
        for (QChar c : EditText(edit))
            if (c.isLetterOrNumber())
                typed += c;
        // A mask with nothing typed stores a null value rather than an empty text.
        DataSet->setFieldValue(BoundFieldName(edit), typed.isEmpty() ? QVariant() : QVariant(typed));
    }
}

void TfzRegistro::StandardActivate(const QString& baseCondition, const QString& baseOrder)
{
    // NoActivate skips the query reset on one activation, then is cleared.
    if (NoActivate) {
        TfzRegistro::FormActivate();
        NoActivate = false;
        return;
    }
    if (!editing()) {
        // The query text is built only once: the select text for the DataSet's name, a line break
        // and the base condition. The filter is cleared and the order reset on each activation
        // that is not skipped.
        if (QueryText.isEmpty() && DataSet)
            QueryText = DatabaseObject->GetSelectText(DataSet->name()) + QStringLiteral("\r\n") + baseCondition;
        FilterText.clear();
        OrderText = baseOrder;
        TfzRegistro::FormActivate();
        TfzRegistro::btnRefreshClick();
    } else {
        // While editing only the form is activated, so the edit in progress is kept.
        TfzRegistro::FormActivate();
    }
    NoActivate = false;
}

void TfzRegistro::FormShow()
{
    TfzBrowseForm::FormShow();
    SetBrowseState();
    NoActivate = false;
    // The "Cadastro" menu takes the window's title.
    m_menu->setTitle(windowTitle());
}

void TfzRegistro::FormActivate()
{
    TfzBrowseForm::FormActivate();
    // Browse state is reapplied only when no edit is in progress.
    if (DataSet && !editing())
        SetBrowseState();
}

void TfzRegistro::FormClose()
{
    TfzBrowseForm::FormClose();
    if (DataSet) {
        // A pending edit is cancelled before the DataSet is closed.
        DataSet->cancel();
        DataSet->close();
    }
    ColumnsTitles.clear();
}

bool TfzRegistro::FormKeyDown(QKeyEvent* event)
{
    if (event->key() != Qt::Key_Escape)
        return false;
    // ESC is consumed in both states but closes the window only while browsing.
    LastKey = 27;
    if (DataSet && !editing())
        close();
    return true;
}
