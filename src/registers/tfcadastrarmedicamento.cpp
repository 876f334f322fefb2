/*
 * Builds the medication window on the catalogue register: name, presentation, use, form and the
 * adult and child default dosages. A last row holds the group ID and the group's name, and the ID
 * is tied to the group search window. That lookup is active only while a record is being edited.
 */
#include "registers/tfcadastrarmedicamento.h"

#include "forms/idlookup.h"
#include "registers/tfpesquisargrupomedicamento.h"

#include <QHBoxLayout>
#include <QLineEdit>

TfCadastrarMedicamento::TfCadastrarMedicamento(QWidget* parent)
    : CatalogueRegister(QStringLiteral("fCadastrarMedicamento"), QStringLiteral("Cadastrar Medicamentos"), 130,
                        &TfDAC::DSMedicamento, QStringLiteral("MEDICAMENTO"), QStringLiteral("ID_MEDICAMENTO"), parent)
{
    addKeyField(QStringLiteral("ID Medicamento"));
    setFirstField(addLineEdit(QStringLiteral("Nome"), QStringLiteral("NOME"), -1));
    addLineEdit(QStringLiteral("Apresentação"), QStringLiteral("APRESENTACAO"));
    addLineEdit(QStringLiteral("Uso"), QStringLiteral("USO"));
    addLineEdit(QStringLiteral("Forma"), QStringLiteral("FORMA"));
    addLineEdit(QStringLiteral("Posologia-padrão adulto"), QStringLiteral("POSOLOGIA_ADULTO"));
    addLineEdit(QStringLiteral("Posologia-padrão criança"), QStringLiteral("POSOLOGIA_CRIANCA"));

    // "ID Grupo" with the group's name beside it.
    m_group = new QLineEdit;
    m_groupName = new QLineEdit;
    bindOnPage(QStringLiteral("ID_GRUPO_MEDICAMENTO"), m_group, -1);
    bindOnPage(QStringLiteral("NOME_GRUPO"), m_groupName);
    // The name edit takes no keyboard focus, leaving the ID as the only typed part of the row.
    m_groupName->setFocusPolicy(Qt::NoFocus);
    auto* row = new QHBoxLayout;
    row->addWidget(m_group);
    row->addWidget(m_groupName, 1);
    addRow(QStringLiteral("ID Grupo"), row);
    m_group->setMaximumWidth(120);
    // The ID edit is tied to the group search window, naming its NOME column and the name edit
    // beside it.
    m_groupLookup = AttachIdLookup<TfPesquisarGrupoMedicamento>(m_group, QStringLiteral("NOME"), {m_groupName},
                                                               &module());
    // The predicate returns false outside editing, which holds the lookup inactive while records
    // are only browsed.
    m_groupLookup->setActiveWhen([this] { return editing(); });

    setColumnLayout({80, 200, 80, 80, 80, 0, 0, -1, 80});
}

