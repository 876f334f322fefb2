/*
 * Shows one consultation in read-only boxes and produces its receipt through the program's report
 * module. Open creates the window on the stack, loads it with Fill and runs it through ShowModal,
 * so it lasts for that one modal run. Each button lets the base form record the chosen format and
 * dialog flag, then calls Produce. Produce checks that the AGENDA row exists and has a positive
 * stored fee, writes that fee into Valor and asks for the receipt.
 */
#include "documents/tfrptemitirrecibo.h"

#include "core/formats.h"
#include "core/messageservice.h"
#include "core/sqlliterals.h"
#include "data/tfdac.h"
#include "documents/tfreports.h"
#include "forms/idlookup.h"
#include "forms/readonlybox.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

TfRptEmitirRecibo::TfRptEmitirRecibo(QWidget* parent)
    : TfzRptForm(QStringLiteral("fRptEmitirRecibo"), parent), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Emitir Recibos"));
    HelpContext = 224;

    QWidget* panel = centralPanel();
    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(0, 8, 0, 8);
    // Every box is read-only. A width of 0 leaves the box free to grow, which the name boxes need.
    auto box = [panel](const char* name, int width) {
        QLineEdit* edit = ReadOnlyBox(panel);
        edit->setObjectName(QString::fromLatin1(name));
        if (width > 0)
            edit->setFixedWidth(width);
        return edit;
    };
    m_idAgenda = box("edIdAgenda", 90);
    m_idProfissional = box("edIdProfissional", 90);
    m_noProfissional = box("edNoProfissional", 0);
    m_idPaciente = box("edIdPaciente", 90);
    m_noPaciente = box("edNoPaciente", 0);
    // The receipt always states the fee stored with the consultation: "Valor" only shows it.
    m_valor = box("edValor", 120);
    m_valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_noProfissional->setMinimumWidth(300);

    // Each label goes in column 0 and its boxes from column 1 on. In the ID rows the name sits in
    // column 2, which the stretch below gives all spare width.
    const QList<QPair<QString, QList<QLineEdit*>>> rows{
        {QStringLiteral("ID Agenda"), {m_idAgenda}},
        {QStringLiteral("ID Profissional"), {m_idProfissional, m_noProfissional}},
        {QStringLiteral("ID Paciente"), {m_idPaciente, m_noPaciente}},
        {QStringLiteral("Valor"), {m_valor}},
    };
    for (int row = 0; row < rows.size(); ++row) {
        grid->addWidget(new QLabel(rows.at(row).first, panel), row, 0);
        for (int column = 0; column < rows.at(row).second.size(); ++column)
            grid->addWidget(rows.at(row).second.at(column), row, column + 1);
    }
    grid->setColumnStretch(2, 1);
    FitToContents();
}

TfRptEmitirRecibo::~TfRptEmitirRecibo() = default;

std::function<void(TfRptEmitirRecibo&)>& TfRptEmitirRecibo::ShowModal()
{
    // A single static shared by every window, so a replacement affects each later Open until it is
    // set back.
    static std::function<void(TfRptEmitirRecibo&)> show = [](TfRptEmitirRecibo& window) { window.exec(); };
    return show;
}

void TfRptEmitirRecibo::Open(const ReceiptConsultation& consultation, QWidget* owner)
{
    // The window is destroyed when Open returns, right after the modal run ends.
    TfRptEmitirRecibo window(owner);
    window.Fill(consultation);
    ShowModal()(window);
}

void TfRptEmitirRecibo::Fill(const ReceiptConsultation& consultation)
{
    m_idAgenda->setText(consultation.idAgenda);
    m_idProfissional->setText(consultation.idProfissional);
    m_noProfissional->setText(consultation.noProfissional);
    m_idPaciente->setText(consultation.idPaciente);
    m_noPaciente->setText(consultation.noPaciente);
    m_valor->setText(ValueText(consultation.valor));
}

void TfRptEmitirRecibo::btnVisualizarClick()
{
    TfzRptForm::btnVisualizarClick();
    // Preview passes 0 copies; Imprimir passes the copies box value, from 1 to 100000.
    Produce(0);
}

void TfRptEmitirRecibo::btnImprimirClick()
{
    TfzRptForm::btnImprimirClick();
    Produce(copias());
}

void TfRptEmitirRecibo::Produce(int copies)
{
    try {
        const QString idAgenda = m_idAgenda->text().trimmed();
        // The query uses SqlIntegerOrNull's rendering of the trimmed ID, not the typed text
        // itself.
        const QString key = SqlIntegerOrNull(idAgenda);
        // A count of 0 stops here with the not-registered warning, before the fee is read.
        if (m_module->ComandoSelectInt(QStringLiteral(" select count(*) from AGENDA where ID_AGENDA = ") + key,
                                       QStringLiteral("Default"))
            == 0) {
            ShowWarning(IdNotRegisteredMessage(QStringLiteral("AGENDA")).arg(idAgenda));
            return;
        }
        // What the receipt will state is the stored fee, whatever the opener showed.
        const double fee = m_module->ComandoSelectDbl(
            QStringLiteral(" select coalesce(VR_CONSULTA, 0) from AGENDA where ID_AGENDA = ") + key,
            QStringLiteral("Default"));
        // The box is overwritten even when the receipt is then refused, so the user sees the
        // stored value that blocked it.
        m_valor->setText(ValueText(fee));
        // Because of the coalesce, a null fee reads as 0, so a missing fee and a zero fee are both
        // refused here.
        if (fee <= 0) {
            ShowWarning(QStringLiteral("A consulta \"%1\" não tem valor registrado: informe e salve o valor da "
                                       "consulta antes de emitir o recibo!")
                            .arg(idAgenda));
            return;
        }
        // A Vazio result from Recibo reuses the not-registered warning for the same ID.
        if (Reports().Recibo(idAgenda, QString(), QString(), FFormato, FDialogar, copies) == TfReports::Vazio)
            ShowWarning(IdNotRegisteredMessage(QStringLiteral("AGENDA")).arg(idAgenda));
    } catch (const std::exception& error) {
        // Any std::exception from the queries or the report is shown, and the window stays open.
        ShowException(error);
    }
}
