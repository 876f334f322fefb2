/*
 * Builds the specialization window, where a record pairs a professional with a specialty, each ID
 * edit having a read-only name edit beside it and a search-window lookup. The list shows only rows
 * that have a professional. Delete does nothing unless both IDs are filled. Saving runs the
 * checks, stores the fields, calls the record base's save and, when repeated insertion is on,
 * opens the next include.
 */
#include "registers/tfcadastrarespecializacao.h"

#include "forms/fieldrules.h"
#include "forms/idlookup.h"
#include "registers/activecontrol.h"
#include "registers/tfpesquisarespecialidade.h"
#include "registers/tfpesquisarprofissional.h"

#include <QHBoxLayout>
#include <QLineEdit>

TfCadastrarEspecializacao::TfCadastrarEspecializacao(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarEspecializacao"), QStringLiteral("Cadastrar Especializações"), 170,
                        &TfDAC::DSEspecializacao, QStringLiteral("ESPECIALIZACAO"), QStringLiteral("ID_PROFISSIONAL"),
                        parent)
{
    m_professional = addIdRow(QStringLiteral("ID Profissional"), QStringLiteral("ID_PROFISSIONAL"),
                              QStringLiteral("NO_PROFISSIONAL"), &m_professionalName);
    m_specialty = addIdRow(QStringLiteral("ID Especialidade"), QStringLiteral("ID_ESPECIALIDADE"),
                           QStringLiteral("NO_ESPECIALIDADE"), &m_specialtyName);
    // Each ID edit is tied to its search window, naming the NOME column and the name edit beside
    // it.
    m_professionalLookup = AttachIdLookup<TfPesquisarProfissional>(m_professional, QStringLiteral("NOME"),
                                                                   {m_professionalName}, &module());
    m_specialtyLookup = AttachIdLookup<TfPesquisarEspecialidade>(m_specialty, QStringLiteral("NOME"),
                                                                 {m_specialtyName}, &module());
    setFirstField(m_professional);
    setCommandTag(Alterar, -9);
    setColumnLayout({80, 80, -1, 80, 80});
}

// Builds one form row of an ID edit and a name edit and binds both to their columns. The new name
// edit is handed back through name, so the caller's member is set before the lookups are attached.
// Returns the ID edit.
QLineEdit* TfCadastrarEspecializacao::addIdRow(const QString& label, const QString& idField, const QString& nameField,
                                               QLineEdit** name)
{
    auto* id = new QLineEdit;
    *name = new QLineEdit;
    bindOnPage(idField, id, -1);
    bindOnPage(nameField, *name);
    id->setMaximumWidth(120);
    (*name)->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addWidget(id);
    // Stretch factor 1 gives the name edit whatever width is left after the ID's 120-pixel cap.
    row->addWidget(*name, 1);
    addRow(label, row);
    return id;
}

void TfCadastrarEspecializacao::FormActivate()
{
    // The where clause keeps out rows with no professional, and the rows come sorted by
    // professional ID.
    StandardActivate(QStringLiteral(" where A.ID_PROFISSIONAL is not null "), QStringLiteral(" order by A.ID_PROFISSIONAL"));
}

void TfCadastrarEspecializacao::btnExcluirClick()
{
    // With either ID blank there is no pair to delete, so the click does nothing.
    if (m_professional->text().trimmed().isEmpty() || m_specialty->text().trimmed().isEmpty())
        return;
    StandardDelete(nullptr);
}

void TfCadastrarEspecializacao::btnSalvarClick()
{
    // The pair is the key: nothing to allocate.
    if (!runnable(Salvar) || !ready() || !editing())
        return;
    // A false from ClearActiveControl stops the save, and so does a true from DataValidateControl
    // on the detail page.
    if (!ClearActiveControl(this) || DataValidateControl(detailPage()))
        return;
    if (!StoreEditedFields())
        return;
    // Calls TfzRegistro's save directly, skipping CatalogueRegister's own btnSalvarClick.
    TfzRegistro::btnSalvarClick();
    // Opens a fresh include for the next pair only if the save left editing and repeated insertion
    // is on.
    if (repeatInsertOn() && !editing())
        btnIncluirClick();
}
