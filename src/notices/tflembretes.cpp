/*
 * Window that shows the notice queue and controls the program's own sender. The top row picks an
 * account and password and starts or stops the worker returned by NoticeWorker::Program. The
 * filter row limits notices by appointment day and state. The grid shows the rows of ListNotices,
 * kept in m_rows so a selected grid row maps back to its notice key. All sending-state text and
 * button states go through ShowSendingState. A worker round that sent or failed anything refreshes
 * the grid, but only when the period is valid.
 */
#include "notices/tflembretes.h"

#include "agenda/noticequeue.h"
#include "core/appglobals.h"
#include "core/messageservice.h"
#include "data/tfdac.h"
#include "doccenter/emailaccounts.h"
#include "forms/listtable.h"
#include "notices/noticeworker.h"
#include "notices/tfmodelosaviso.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// An invalid time shows as an empty cell, so a notice never sent has a blank "Enviado em".
QString Moment(const QDateTime& when)
{
    return when.isValid() ? when.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QString();
}

// The order of these headers must match the order of the cells built in Atualizar.
const QStringList Columns = {QStringLiteral("Consulta"),  QStringLiteral("Paciente"),  QStringLiteral("E-mail"),
                             QStringLiteral("Profissional"), QStringLiteral("Aviso"), QStringLiteral("Situação"),
                             QStringLiteral("Tentativas"), QStringLiteral("Enviado em"),
                             QStringLiteral("Próxima tentativa"), QStringLiteral("Resultado")};

} // namespace

// The window has its own TfDAC for listing, resending and templates, separate from the worker's
// connection.
TfLembretes::TfLembretes(QWidget* parent)
    : TfzForm(QStringLiteral("fLembretes"), parent), m_module(std::make_unique<TfDAC>())
{
    setWindowTitle(QStringLiteral("Lembretes"));
    resize(1000, 560);
    auto* body = new QVBoxLayout(this);

    auto* sending = new QGroupBox(QStringLiteral("Envio automático (enquanto o programa estiver aberto)"), this);
    auto* sendingRow = new QHBoxLayout(sending);
    sendingRow->addWidget(new QLabel(QStringLiteral("Conta:"), sending));
    cbConta = new QComboBox(sending);
    cbConta->setMinimumWidth(180);
    for (const EmailAccount& account : LoadEmailAccounts(EmailsIniPath()))
        cbConta->addItem(account.alias);
    // Preselects the account saved as the program's choice. When it is not in emails.ini, the
    // first account is used, or none when the list is empty.
    const int chosen = cbConta->findText(NoticeAccountAlias());
    cbConta->setCurrentIndex(chosen >= 0 ? chosen : (cbConta->count() > 0 ? 0 : -1));
    sendingRow->addWidget(cbConta);
    sendingRow->addWidget(new QLabel(QStringLiteral("Senha:"), sending));
    edSenha = new QLineEdit(sending);
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setToolTip(QStringLiteral("A senha fica só na memória até o programa ser fechado; nunca é gravada."));
    sendingRow->addWidget(edSenha);
    btnEnvio = new QPushButton(sending);
    sendingRow->addWidget(btnEnvio);
    lbEnvio = new QLabel(sending);
    lbEnvio->setWordWrap(true);
    sendingRow->addWidget(lbEnvio, 1);
    body->addWidget(sending);

    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("Consultas de:"), this));
    edDe = new QDateEdit(QDate::currentDate().addDays(-7), this);
    edDe->setCalendarPopup(true);
    filter->addWidget(edDe);
    filter->addWidget(new QLabel(QStringLiteral("até:"), this));
    edAte = new QDateEdit(QDate::currentDate().addDays(30), this);
    edAte->setCalendarPopup(true);
    filter->addWidget(edAte);
    filter->addWidget(new QLabel(QStringLiteral("Situação:"), this));
    cbSituacao = new QComboBox(this);
    // Entry 0 ("Todas") means no filter. Atualizar passes the text of any other entry as the
    // state.
    cbSituacao->addItems({QStringLiteral("Todas"), NoticeState::Pending, NoticeState::Sent, NoticeState::Failed,
                          NoticeState::Sending});
    filter->addWidget(cbSituacao);
    btnAtualizar = new QPushButton(QStringLiteral("Atualizar"), this);
    filter->addWidget(btnAtualizar);
    filter->addStretch(1);
    body->addLayout(filter);

    grdAvisos = NewListTable(this, Columns);
    body->addWidget(grdAvisos, 1);

    auto* buttons = new QHBoxLayout;
    btnEnviarNovamente = new QPushButton(QStringLiteral("Enviar novamente"), this);
    btnEnviarNovamente->setToolTip(QStringLiteral("Põe o aviso que falhou na fila de novo, para sair agora."));
    btnModelos = new QPushButton(QStringLiteral("Modelos de Aviso..."), this);
    auto* close = new QPushButton(QStringLiteral("Fechar"), this);
    buttons->addWidget(btnEnviarNovamente);
    buttons->addWidget(btnModelos);
    buttons->addStretch(1);
    buttons->addWidget(close);
    body->addLayout(buttons);

    connect(btnAtualizar, &QPushButton::clicked, this, &TfLembretes::Atualizar);
    connect(btnEnviarNovamente, &QPushButton::clicked, this, &TfLembretes::btnEnviarNovamenteClick);
    connect(btnEnvio, &QPushButton::clicked, this, &TfLembretes::btnEnvioClick);
    connect(btnModelos, &QPushButton::clicked, this, &TfLembretes::btnModelosClick);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Changing the account re-evaluates the button and the label, for example after the list
    // changes.
    connect(cbConta, &QComboBox::currentTextChanged, this, [this] { ShowSendingState(); });
    // Without a program worker, rounds are never heard here and ShowSendingState keeps the start
    // button disabled.
    if (NoticeWorker* worker = Worker()) {
        connect(worker, &NoticeWorker::roundFinished, this, [this](int sent, int failed, const QString& error) {
            // Failures, or an error with nothing sent, show both counts and the error. A clean
            // round shows only the sent count.
            ShowSendingState(failed > 0 || (sent == 0 && !error.isEmpty())
                                 ? QStringLiteral("Última rodada: %1 enviado(s), %2 com falha. %3")
                                       .arg(sent)
                                       .arg(failed)
                                       .arg(error)
                                 : QStringLiteral("Última rodada: %1 enviado(s).").arg(sent));
            // A period being typed (its start after its end) waits for the user's own refresh.
            if ((sent > 0 || failed > 0) && edDe->date() <= edAte->date())
                Atualizar();
        });
    }
    ShowSendingState();
    Atualizar();
}

TfLembretes::~TfLembretes() = default;

NoticeWorker* TfLembretes::Worker() { return NoticeWorker::Program(); }

void TfLembretes::ShowSendingState(const QString& text)
{
    NoticeWorker* worker = Worker();
    const bool running = worker && worker->running();
    btnEnvio->setText(running ? QStringLiteral("Parar envio") : QStringLiteral("Iniciar envio"));
    // The account and password are locked while sending, because the running worker keeps the ones
    // it was started with.
    cbConta->setEnabled(!running);
    edSenha->setEnabled(!running);
    // Starting needs at least one account; stopping is possible whenever the worker runs.
    btnEnvio->setEnabled(worker != nullptr && (running || cbConta->count() > 0));
    // An explicit text wins. Otherwise the label explains a missing account, the running account,
    // or the stopped state, in that order.
    if (!text.isEmpty())
        lbEnvio->setText(text);
    else if (cbConta->count() == 0)
        lbEnvio->setText(QStringLiteral("Cadastre uma conta de e-mail na Central Documentos (Configurações)."));
    else if (running)
        lbEnvio->setText(QStringLiteral("Enviando pela conta \"%1\" a cada minuto.").arg(worker->account().alias));
    else
        lbEnvio->setText(QStringLiteral("Parado: os avisos esperam na fila."));
}

void TfLembretes::Atualizar()
{
    // A start date after the end date is refused before querying, and focus goes back to the start
    // date.
    if (edDe->date() > edAte->date()) {
        ShowWarning(QStringLiteral("A data inicial é posterior à final."));
        edDe->setFocus();
        return;
    }
    const QString state = cbSituacao->currentIndex() > 0 ? cbSituacao->currentText() : QString();
    m_rows = ListNotices(*m_module, edDe->date(), edAte->date(), state);
    grdAvisos->setRowCount(int(m_rows.size()));
    for (int r = 0; r < m_rows.size(); ++r) {
        const NoticeListRow& row = m_rows.at(r);
        const QStringList cells = {Moment(row.appointment), row.patient,
                                   row.email,               row.professional,
                                   row.kind,                row.state,
                                   QString::number(row.attempts), Moment(row.sentAt),
                                   row.state == NoticeState::Sent ? QString() : Moment(row.nextTry),
                                   row.result};
        // Failed rows are drawn dark red. Other rows get an invalid QColor, which leaves the
        // default text colour.
        SetListRow(grdAvisos, r, cells, row.state == NoticeState::Failed ? QColor(0xB0, 0, 0) : QColor());
    }
    grdAvisos->resizeColumnsToContents();
    // Enabled whenever there are rows; the click itself checks that the selected row has failed.
    btnEnviarNovamente->setEnabled(!m_rows.isEmpty());
}

void TfLembretes::btnEnviarNovamenteClick()
{
    // currentRow is -1 with nothing selected. The bounds check also guards against a grid that no
    // longer matches m_rows.
    const int r = grdAvisos->currentRow();
    if (r < 0 || r >= m_rows.size()) {
        ShowWarning(QStringLiteral("Selecione um aviso na lista."));
        return;
    }
    const NoticeListRow& row = m_rows.at(r);
    if (row.state != NoticeState::Failed) {
        ShowWarning(QStringLiteral("Só um aviso que falhou pode ser enviado novamente (este está \"%1\").")
                        .arg(row.state));
        return;
    }
    // The key is rebuilt from the listed row and requeued with the current time.
    SendAgain(*m_module, {row.idAgenda, row.kind, row.sequence}, QDateTime::currentDateTime());
    NoticeWorker* worker = Worker();
    // With the worker running, sendNow wakes it so the notice goes within this round rather than
    // after the interval.
    if (worker && worker->running()) {
        worker->sendNow();
        ShowSendingState(QStringLiteral("O aviso de %1 voltou para a fila e sai agora.").arg(row.patient));
    } else {
        ShowSendingState(QStringLiteral("O aviso de %1 voltou para a fila; ele sai quando o envio for iniciado.")
                             .arg(row.patient));
    }
    // Refreshes the grid so the requeued notice shows its new state.
    Atualizar();
}

void TfLembretes::btnEnvioClick()
{
    NoticeWorker* worker = Worker();
    if (!worker)
        return;
    if (worker->running()) {
        worker->stop();
        ShowSendingState();
        return;
    }
    const EmailAccount account = ReadEmailAccount(EmailsIniPath(), cbConta->currentText());
    // Only an authenticating account needs a password; an empty field is refused before start is
    // tried.
    if (account.authenticates() && edSenha->text().isEmpty()) {
        ShowWarning(QStringLiteral("Informe a senha da conta \"%1\".").arg(account.alias));
        edSenha->setFocus();
        return;
    }
    QString problem;
    if (!worker->start(account, edSenha->text(), &problem)) {
        ShowWarning(problem);
        return;
    }
    // The field is emptied once the worker has started with the typed password.
    edSenha->clear();
    // The alias is saved only after a successful start, so startChosenAccountWithoutPassword finds
    // it on the next launch. A failed write is reported, but sending goes on.
    if (!SetNoticeAccountAlias(account.alias))
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
    ShowSendingState();
}

void TfLembretes::btnModelosClick()
{
    // The template editor is modal and shares this window's database module.
    TfModelosAviso window(*m_module, this);
    window.exec();
}
