/*
 * The issuing window for medical certificates. A template ID is looked up; this brings its purpose
 * into "Para fins de" and loads its TEXTO. ComposeCertificate then fills that text with the
 * professional, patient, CPF, RG, rest days and date shown in the window. The composed text can be
 * edited. m_row holds the single in-memory row the report previews, and it is rewritten from the
 * text box before every preview and save, so edits are included. Saving checks the professional,
 * the patient and a non-blank text, then inserts one ATESTADO row through SaveIssuedDocument.
 */
#include "documents/tfemitiratestado2.h"

#include "data/fbquery.h"
#include "data/tfdac.h"
#include "documents/certificatetext.h"
#include "documents/documenttexts.h"
#include "documents/issueddocumentstore.h"
#include "documents/reportmodules.h"
#include "documents/tfreports.h"
#include "forms/fieldrules.h"
#include "forms/focusfield.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"
#include "registers/tfpesquisarmodeloatestado.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Captions and names handed to the base window. basePrefix "Atestado_" matches the prefix the list
// window uses for saved certificates.
ConsultationDocumentWindow::Texts CertificateTexts()
{
    ConsultationDocumentWindow::Texts texts;
    texts.windowName = QStringLiteral("fEmitirAtestado2");
    texts.caption = QStringLiteral("Emitir Atestados");
    texts.helpContext = 223;
    texts.firstPage = QStringLiteral("Emissão");
    texts.generatedLabel = QStringLiteral("Atestados Gerados");
    texts.currentButton = QStringLiteral("Visualizar Atestado Corrente");
    texts.generatedButton = QStringLiteral("Visualizar Atestado Gerado");
    texts.dataSetName = QStringLiteral("DSAtestado");
    texts.keyColumn = QStringLiteral("ID_ATESTADO");
    texts.basePrefix = QStringLiteral("Atestado_");
    return texts;
}

// Columns of m_row, in the same order as the ATESTADO insert. RewriteRow never sets ID_ATESTADO,
// because the row describes a certificate not yet saved.
const QStringList RowFields{QStringLiteral("ID_ATESTADO"),  QStringLiteral("DATA"),
                            QStringLiteral("TEXTO"),        QStringLiteral("DIAS_REPOUSO"),
                            QStringLiteral("CID"),          QStringLiteral("ID_PROFISSIONAL"),
                            QStringLiteral("ID_PACIENTE"),  QStringLiteral("ID_AGENDA")};

} // namespace

TfEmitirAtestado2::TfEmitirAtestado2(QWidget* parent)
    : ConsultationDocumentWindow(CertificateTexts(), parent), m_row(RowFields)
{
    // The CPF and RG boxes live in the base window's header area.
    QWidget* header = headerLayout()->parentWidget();
    // The CPF under the keys, the RG beside it where the names stand.
    m_cpf = ReadOnlyBox(header);
    m_cpf->setObjectName(QStringLiteral("edCpf"));
    m_cpf->setMaximumWidth(110);
    auto* rgRow = new QWidget(header);
    auto* rgLayout = new QHBoxLayout(rgRow);
    rgLayout->setContentsMargins(0, 0, 0, 0);
    m_rg = ReadOnlyBox(rgRow);
    m_rg->setObjectName(QStringLiteral("edRg"));
    m_rg->setMaximumWidth(160);
    rgLayout->addWidget(new QLabel(QStringLiteral("RG"), rgRow));
    rgLayout->addWidget(m_rg);
    rgLayout->addStretch();
    addHeaderRow(QStringLiteral("CPF"), {m_cpf, rgRow});

    QVBoxLayout* page = firstPageLayout();
    QWidget* composing = page->parentWidget();
    auto* block = new QGroupBox(composing);
    auto* fields = new QGridLayout(block);
    m_idModelo = new QLineEdit(block);
    m_idModelo->setObjectName(QStringLiteral("edIdModelo"));
    m_idModelo->setMaximumWidth(110);
    SetHint(m_idModelo, QStringLiteral("ID Modelo;Obrigatório"));
    // Parented to the window and hidden; it only receives the template key from the lookup.
    m_modeloFound = new QLineEdit(this);
    m_modeloFound->hide();
    m_dias = new QSpinBox(block);
    m_dias->setObjectName(QStringLiteral("edDiasRepouso"));
    // The range runs from 0 to 32767 days; 0 is allowed.
    m_dias->setRange(0, 32767);
    m_dias->setGroupSeparatorShown(true);
    m_cid = new QLineEdit(block);
    m_cid->setObjectName(QStringLiteral("edCid"));
    m_cid->setMaxLength(10);
    m_cid->setMaximumWidth(110);
    m_finalidade = new QLineEdit(block);
    m_finalidade->setObjectName(QStringLiteral("edFinalidade"));
    m_finalidade->setMaxLength(80);
    m_compose = Button(QStringLiteral("Montar Texto"), block);
    m_clear = Button(QStringLiteral("Limpar Texto"), block);
    fields->addWidget(new QLabel(QStringLiteral("ID Modelo"), block), 0, 0);
    fields->addWidget(m_idModelo, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Dias de Repouso"), block), 0, 2, Qt::AlignRight);
    fields->addWidget(m_dias, 0, 3);
    fields->addWidget(new QLabel(QStringLiteral("CID"), block), 0, 4, Qt::AlignRight);
    fields->addWidget(m_cid, 0, 5);
    fields->addWidget(new QLabel(QStringLiteral("Para fins de:"), block), 1, 0);
    fields->addWidget(m_finalidade, 1, 1, 1, 5);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_compose);
    buttons->addWidget(m_clear);
    fields->addLayout(buttons, 2, 0, 1, 6);
    fields->setColumnStretch(2, 1);
    page->addWidget(block);
    m_texto = new QPlainTextEdit(composing);
    m_texto->setObjectName(QStringLiteral("edTexto"));
    m_texto->setTabChangesFocus(true);
    m_texto->setMinimumHeight(130);
    page->addWidget(m_texto, 1);

    // Lookup columns and widgets pair up in order: ID_MODELO_ATESTADO goes to the hidden box and
    // FINALIDADE to the purpose field.
    auto* modelo = AttachIdLookup<TfPesquisarModeloAtestado>(m_idModelo, QStringLiteral("ID_MODELO_ATESTADO;FINALIDADE"),
                                                             {m_modeloFound, m_finalidade}, &module());
    // A failed lookup leaves the text box as it was.
    connect(modelo, &IdLookup::lookedUp, this, [this](bool found) {
        if (found)
            TemplateLookedUp();
    });
    // Runs whether or not the patient was found, so a cleared or unknown patient also clears the
    // CPF and RG.
    connect(IdLookup::of(edIdPaciente()), &IdLookup::lookedUp, this, [this](bool) { PatientLookedUp(); });
    connect(m_compose, &QPushButton::clicked, this, &TfEmitirAtestado2::btnMontarTextoClick);
    connect(m_clear, &QPushButton::clicked, this, &TfEmitirAtestado2::btnLimparTextoClick);
    // Lets eventFilter redirect focus while no professional is chosen.
    m_idModelo->installEventFilter(this);
    resize(740, 600);
}

QWidget* TfEmitirAtestado2::HeaderFocus() const
{
    return m_idModelo;
}

QWidget* TfEmitirAtestado2::AfterSaveFocus() const
{
    return m_idModelo;
}

// The event is still passed to the base class after focus has been redirected.
bool TfEmitirAtestado2::eventFilter(QObject* watched, QEvent* event)
{
    // The template needs its professional first.
    if (watched == m_idModelo && event->type() == QEvent::FocusIn && edIdProfissional()->isEnabled()
        && edIdProfissional()->text().trimmed().isEmpty())
        edIdProfissional()->setFocus(Qt::OtherFocusReason);
    return ConsultationDocumentWindow::eventFilter(watched, event);
}

void TfEmitirAtestado2::PatientLookedUp()
{
    // The patient's lookup brought the documents along.
    const bool patient = !edIdPaciente()->text().trimmed().isEmpty();
    // patientCpf and patientRg come from the base window's patient lookup; with no patient key
    // both boxes are emptied.
    m_cpf->setText(patient ? FormatCpf(patientCpf()) : QString());
    m_rg->setText(patient ? patientRg() : QString());
}

QString TfEmitirAtestado2::TemplateText()
{
    // Returns an empty string when no template has this key; a null TEXTO also yields an empty
    // string.
    std::unique_ptr<FbQuery> query = module().InstanciaQuery(QStringLiteral("Default"), true);
    query->prepare(QStringLiteral("select TEXTO from MODELO_ATESTADO where ID_MODELO_ATESTADO = ?"));
    query->setParams({KeyValue(m_idModelo)});
    query->open();
    return query->next() ? query->value(0).toString() : QString();
}

void TfEmitirAtestado2::TemplateLookedUp()
{
    // A cleared template key also clears the text.
    if (m_idModelo->text().trimmed().isEmpty()) {
        m_texto->clear();
        return;
    }
    // The looked-up purpose is lower-cased, so "Trabalho" becomes "trabalho" before it is composed
    // into the text.
    m_finalidade->setText(m_finalidade->text().toLower());
    m_texto->setPlainText(TemplateText());
    // The raw template is shown first. If it is empty, the user is warned and sent back to the
    // template key, and nothing is composed.
    if (m_texto->toPlainText().isEmpty()) {
        TfzForm::ShowWarning(QStringLiteral("Texto \"%1\" não registrado!").arg(m_idModelo->text().trimmed()));
        FocusForTyping(m_idModelo);
        return;
    }
    btnMontarTextoClick();
}

void TfEmitirAtestado2::btnMontarTextoClick()
{
    // Stops at the first field that fails, leaving the text unchanged. Unlike CheckSave, this also
    // requires the insurance and the template.
    if (!ValidateEach({edIdProfissional(), edIdPaciente(), edIdConvenio(), m_idModelo}))
        return;
    CertificateValues values;
    values.profissional = edNoProfissional()->text();
    values.finalidade = m_finalidade->text();
    values.paciente = edNoPaciente()->text();
    values.cpf = m_cpf->text();
    values.rg = m_rg->text();
    // The displayed text of the spin box, with group separators, and its number are both passed to
    // ComposeCertificate.
    values.dias = m_dias->text();
    values.diasValue = m_dias->value();
    values.dataInicial = edData()->text().trimmed();
    // Composition always restarts from the stored template, so pressing the button replaces any
    // edits made in the text box.
    const QString text = ComposeCertificate(TemplateText(), values);
    m_texto->setPlainText(text);
    // Keeps the preview row in step with the newly composed text.
    RewriteRow(text);
}

void TfEmitirAtestado2::btnLimparTextoClick()
{
    m_texto->clear();
}

void TfEmitirAtestado2::RewriteRow(const QString& text)
{
    // Cleared first so that m_row always holds exactly one row.
    m_row.clear();
    m_row.appendRow(QVariantMap{{QStringLiteral("DATA"), edData()->text().trimmed()},
                                {QStringLiteral("TEXTO"), text},
                                {QStringLiteral("DIAS_REPOUSO"), m_dias->value()},
                                {QStringLiteral("CID"), m_cid->text().trimmed()},
                                {QStringLiteral("ID_PROFISSIONAL"), KeyValue(edIdProfissional())},
                                {QStringLiteral("ID_PACIENTE"), KeyValue(edIdPaciente())},
                                {QStringLiteral("ID_AGENDA"), KeyValue(edIdAgenda())}});
}

bool TfEmitirAtestado2::CheckSave()
{
    // The template is not required here. A non-blank text is what the save needs, whether composed
    // or typed.
    if (!ValidateEach({edIdProfissional(), edIdPaciente()}))
        return false;
    if (m_texto->toPlainText().trimmed().isEmpty()) {
        TfzForm::ShowWarning(QStringLiteral("O atestado não tem texto: escolha o modelo e use \"Montar Texto\" "
                                            "antes de salvar."));
        FocusForTyping(m_idModelo);
        return false;
    }
    return true;
}

int TfEmitirAtestado2::SaveDocument()
{
    // What is saved is the text as the window shows it, edits included.
    RewriteRow(m_texto->toPlainText());
    // An invalid window date is stored as null.
    const QDate date = WindowDate();
    IssuedDocument document;
    // Values follow the insert's placeholders after ID_ATESTADO: DATA, TEXTO, DIAS_REPOUSO, CID
    // and the three keys.
    document.header = {date.isValid() ? QVariant(date) : QVariant(), m_texto->toPlainText(), m_dias->value(),
                       m_cid->text().trimmed(), KeyValue(edIdProfissional()), KeyValue(edIdPaciente()),
                       KeyValue(edIdAgenda())};
    document.patientId = KeyValue(edIdPaciente()).toString();
    // The first statement reads the current highest ID_ATESTADO. The third is empty because a
    // certificate has no item rows.
    return SaveIssuedDocument(module(),
                              {QStringLiteral(" select max(ID_ATESTADO) from ATESTADO "),
                               QStringLiteral("insert into ATESTADO (ID_ATESTADO, DATA, TEXTO, DIAS_REPOUSO, CID, "
                                              "ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) values (?, ?, ?, ?, ?, ?, ?, ?)"),
                               QString()},
                              document);
}

void TfEmitirAtestado2::AfterSave()
{
    // Only the text is cleared; the template, purpose, days and CID stay for the next certificate.
    m_texto->clear();
}

void TfEmitirAtestado2::PrintCurrent(const QString& baseName)
{
    // Rewritten first so the preview shows the text as edited.
    RewriteRow(m_texto->toPlainText());
    // An in-memory row with an empty key: the report prints the unsaved certificate from m_row.
    ProgramReports().Atestado(&m_row, QString(), QString(), baseName, QStringLiteral("frx"), true, 0);
}

void TfEmitirAtestado2::PrintSaved(const QString& key, const QString& baseName)
{
    // Null rows and a key, so the saved certificate is read instead.
    ProgramReports().Atestado(nullptr, key, QString(), baseName, QStringLiteral("frx"), true, 0);
}
