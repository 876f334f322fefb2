/*
 * Loads the office's template of every notice kind into m_models when the dialog opens, then edits
 * one kind at a time: the edits stay in the widgets until KeepShown copies them back under
 * m_shown, which always names the kind whose text is on screen. Changing kind keeps the old edits,
 * then shows the new kind, so nothing is lost between switches. Salvar keeps the shown edits,
 * checks every kind for a subject and a text, and writes all of them in one call only when each
 * has both. Restaurar replaces only the widgets' text, so closing without Salvar discards it like
 * any other edit.
 */
#include "notices/tfmodelosaviso.h"

#include "core/messageservice.h"
#include "data/tfdac.h"
#include "notices/noticecontent.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

TfModelosAviso::TfModelosAviso(TfDAC& module, QWidget* parent)
    : TfzForm(QStringLiteral("fModelosAviso"), parent), m_module(module)
{
    setWindowTitle(QStringLiteral("Modelos de Aviso"));
    resize(720, 520);
    auto* body = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    cbTipo = new QComboBox(this);
    cbTipo->addItems(NoticeKinds());
    form->addRow(QStringLiteral("Aviso:"), cbTipo);
    edAssunto = new QLineEdit(this);
    edAssunto->setMaxLength(150);
    form->addRow(QStringLiteral("Assunto:"), edAssunto);
    mmTexto = new QPlainTextEdit(this);
    form->addRow(QStringLiteral("Texto:"), mmTexto);
    edDiasAntes = new QSpinBox(this);
    // 0 is the lowest value, so it shows the special text instead of the number and the suffix.
    edDiasAntes->setRange(0, 30);
    edDiasAntes->setSpecialValueText(QStringLiteral("0 (não enviar lembrete)"));
    edDiasAntes->setSuffix(QStringLiteral(" dia(s) antes da consulta"));
    form->addRow(QStringLiteral("Enviar:"), edDiasAntes);
    body->addLayout(form, 1);

    QStringList legend;
    for (const auto& [placeholder, meaning] : NoticePlaceholders())
        legend << placeholder + QStringLiteral(" ") + meaning;
    auto* help = new QLabel(QStringLiteral("Campos que o texto e o assunto podem conter: ") + legend.join("; ")
                                + QStringLiteral(". O convite de agenda (.ics) vai anexo a todo aviso."),
                            this);
    help->setWordWrap(true);
    help->setTextFormat(Qt::PlainText);
    body->addWidget(help);

    auto* buttons = new QHBoxLayout;
    btnPadrao = new QPushButton(QStringLiteral("Restaurar texto padrão"), this);
    btnSalvar = new QPushButton(QStringLiteral("Salvar"), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    buttons->addWidget(btnPadrao);
    buttons->addStretch(1);
    buttons->addWidget(btnSalvar);
    buttons->addWidget(close);
    body->addLayout(buttons);

    // Each kind is read once here; later switches only move text between the map and the widgets.
    for (const QString& kind : NoticeKinds())
        m_models.insert(kind, ReadNoticeTemplate(m_module, kind));
    // Commits the module's default transaction once all the kinds are read, before the dialog
    // waits on the user.
    m_module.CommitDefaultTransaction();
    connect(cbTipo, &QComboBox::currentTextChanged, this, [this](const QString& kind) {
        // Must come before ShowKind: m_shown still names the previous kind, so the edits are kept
        // under it; in the other order they would be overwritten by the new kind's text.
        KeepShown();
        ShowKind(kind);
    });
    connect(btnSalvar, &QPushButton::clicked, this, &TfModelosAviso::btnSalvarClick);
    connect(btnPadrao, &QPushButton::clicked, this, &TfModelosAviso::btnPadraoClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // The first show, with m_shown still empty, so nothing is kept before it.
    ShowKind(cbTipo->currentText());
}

void TfModelosAviso::ShowKind(const QString& kind)
{
    m_shown = kind;
    // operator[] adds a default template when a kind is missing from the map.
    const NoticeTemplate& model = m_models[kind];
    edAssunto->setText(model.subject);
    mmTexto->setPlainText(model.text);
    const bool reminder = kind == NoticeKind::Reminder;
    edDiasAntes->setEnabled(reminder);
    // Other kinds show 0 and cannot be changed; a negative stored value shows as 0.
    edDiasAntes->setValue(reminder ? qMax(0, model.daysBefore) : 0);
}

void TfModelosAviso::KeepShown()
{
    // Empty only before the first ShowKind, when the widgets hold no kind's text yet.
    if (m_shown.isEmpty())
        return;
    NoticeTemplate& model = m_models[m_shown];
    model.subject = edAssunto->text();
    model.text = mmTexto->toPlainText();
    // Days are kept only for the reminder, so the other kinds keep the value they were loaded
    // with.
    if (m_shown == NoticeKind::Reminder)
        model.daysBefore = edDiasAntes->value();
}

void TfModelosAviso::btnSalvarClick()
{
    // The shown kind's edits reach the map only here or on a kind switch.
    KeepShown();
    for (const NoticeTemplate& model : std::as_const(m_models)) {
        if (model.subject.trimmed().isEmpty() || model.text.trimmed().isEmpty()) {
            // Switching the combo fires currentTextChanged, which keeps the edits and shows the
            // incomplete kind, so the warning is read beside it; when that kind is already shown,
            // no signal fires and nothing moves.
            cbTipo->setCurrentText(model.kind);
            ShowWarning(QStringLiteral("O aviso \"%1\" precisa de assunto e texto.").arg(model.kind));
            return;
        }
    }
    // Reached only after every kind passed the check above; one incomplete kind stops the save
    // before anything is written.
    SaveNoticeTemplates(m_module, m_models.values());   // all of them, or none
    ShowInformation(QStringLiteral("Modelos de aviso salvos."));
}

void TfModelosAviso::btnPadraoClick()
{
    // Changes only the widgets; the map and the database get the standard text only through
    // KeepShown and Salvar.
    const NoticeTemplate standard = DefaultNoticeTemplate(m_shown);
    edAssunto->setText(standard.subject);
    mmTexto->setPlainText(standard.text);
    if (m_shown == NoticeKind::Reminder)
        edDiasAntes->setValue(standard.daysBefore);
}
