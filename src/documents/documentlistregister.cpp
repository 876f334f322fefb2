/*
 * Lists a professional's saved documents of one year in a catalogue register, and adds a button
 * that saves the current document as a signed PDF. The ProfessionalYearFilter supplies the date
 * condition. Its changed signal, each show of the form and each activation run RefreshList, which
 * rewrites the register's query texts. Including opens the derived class's issuing window and,
 * once that window closes, moves the list to the document it saved. The report and signed-PDF
 * actions both act on the current row's key.
 */
#include "documents/documentlistregister.h"

#include "documents/consultationdocumentwindow.h"
#include "documents/professionalyearfilter.h"
#include "documents/signeddocuments.h"
#include "core/messageservice.h"
#include "forms/tbzdbgrid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

DocumentListRegister::DocumentListRegister(const QString& windowName, const QString& caption, int helpContext,
                                           ::DataSet TfDAC::*query, const QString& table, const QString& keyColumn,
                                           QWidget* parent)
    : CatalogueRegister(windowName, caption, helpContext, query, table, keyColumn, parent),
      m_keyColumn(keyColumn),
      m_table(table)
{
    // A saved document is never edited: it is deleted and issued again.
    for (Command command : {Alterar, Salvar, Cancelar, RepeatInsert})
        setCommandTag(command, -9);
    // The filter lives in the register's filter panel and reads the data module; any change of
    // professional or year re-queries the list.
    m_filter = new ProfessionalYearFilter(filterPanel(), &module());
    connect(m_filter, &ProfessionalYearFilter::changed, this, &DocumentListRegister::RefreshList);
    m_saveSigned = new QPushButton(QStringLiteral("Salvar PDF assinado"), actionsStrip());
    m_saveSigned->setObjectName(QStringLiteral("btnSalvarPdfAssinado"));
    // The actions strip's layout is taken as a QHBoxLayout; the trailing stretch keeps the button
    // at its left end.
    auto* strip = static_cast<QHBoxLayout*>(actionsStrip()->layout());
    strip->addWidget(m_saveSigned);
    strip->addStretch();
    connect(m_saveSigned, &QPushButton::clicked, this, &DocumentListRegister::btnSalvarPdfAssinadoClick);
    resize(900, 540);
}

QLineEdit* DocumentListRegister::addShownField(const QString& label, const QString& fieldName)
{
    QLineEdit* edit = addLineEdit(label, fieldName);
    edit->setReadOnly(true);
    edit->setFocusPolicy(Qt::NoFocus);
    return edit;
}

void DocumentListRegister::addShownKey(const QString& label, const QString& keyField, const QString& nameField)
{
    // Two read-only editors are bound to the record page: the key is held to 110 pixels and the
    // name takes the rest of the row.
    auto* key = new QLineEdit;
    auto* name = new QLineEdit;
    bindOnPage(keyField, key);
    bindOnPage(nameField, name);
    for (QLineEdit* edit : {key, name}) {
        edit->setReadOnly(true);
        edit->setFocusPolicy(Qt::NoFocus);
    }
    key->setMaximumWidth(110);
    auto* row = new QHBoxLayout;
    row->addWidget(key);
    row->addWidget(name, 1);
    addRow(label, row);
}

void DocumentListRegister::btnSalvarPdfAssinadoClick()
{
    const QString key = currentKey();
    SignedDocumentKind kind;
    if (key.isEmpty())
        ShowWarning(QStringLiteral("Nenhum documento selecionado na lista."));
    else if (SignedDocumentKindOf(m_table, &kind))
        SaveSignedPdf(module(), kind, key, this);
}

void DocumentListRegister::FormShow()
{
    CatalogueRegister::FormShow();
    // After the base show, the filter is set to the current year.
    m_filter->ShowCurrentYear();
}

void DocumentListRegister::FormActivate()
{
    // NoActivate is read before the base handler runs and cleared after it, so a set flag skips
    // the refresh of this one activation only. A refresh is also skipped while a record is being
    // edited.
    const bool refresh = !NoActivate;
    TfzRegistro::FormActivate();
    NoActivate = false;
    if (refresh && !editing())
        RefreshList();
}

void DocumentListRegister::RefreshList()
{
    // m_refreshing stops a nested refresh, such as one started by the filter's changed signal
    // while this one runs; without a data set there is nothing to re-query.
    if (m_refreshing || !DataSet)
        return;
    m_refreshing = true;
    m_filter->FillRemembered();
    const QString condition = m_filter->Condition(QStringLiteral("A.DATA"), false);
    // An empty condition leaves the query and the shown rows as they were. With keyColumn
    // "ID_RECEITA" the texts become "<select> where A.ID_RECEITA is not null" and " order by
    // A.ID_RECEITA ", and the filter's condition on A.DATA becomes FilterText.
    if (!condition.isEmpty()) {
        QueryText = DatabaseObject->GetSelectText(DataSet->name()) + QStringLiteral("\r\n where A.") + m_keyColumn
                    + QStringLiteral(" is not null ");
        OrderText = QStringLiteral(" order by A.") + m_keyColumn + u' ';
        FilterText = condition;
        ClearSearch();
        m_filter->Remember();
    }
    m_refreshing = false;
}

void DocumentListRegister::btnIncluirClick()
{
    if (!runnable(Incluir))
        return;
    int saved = 0;
    {
        // The window is destroyed at the end of this block, after its saved key has been read and
        // before the list is refreshed.
        std::unique_ptr<ConsultationDocumentWindow> window(NewIssuingWindow());
        window->exec();
        saved = window->LastSavedKey();
    }
    RefreshList();
    // A positive key means a document was saved: the refreshed list moves to it, and the grid and
    // record page follow.
    if (saved > 0 && DataSet && DataSet->isOpen()) {
        DataSet->locate({m_keyColumn}, {QString::number(saved)});
        grid()->showCurrentRecord();
        CurrentRecordChanged();
    }
}

void DocumentListRegister::btnReportClick()
{
    if (!runnable(Report) || !DataSet || DataSet->isEmpty())
        return;
    // The key comes from the data set's current row; an empty key prints nothing.
    const QString key = DataSet->fieldValue(m_keyColumn).toString();
    if (!key.isEmpty())
        PrintSaved(key);
}
