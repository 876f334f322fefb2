#pragma once
// "Central de Documentos": the documents of the work folder (open, recycle,
// choose), the message that sends the chosen ones as attachments through an
// SMTP account, and the accounts of emails.ini. The password is typed for
// each sending and kept nowhere.
#include "doccenter/documentdrag.h"
#include "doccenter/emailaccounts.h"
#include "doccenter/smtpsending.h"
#include "forms/tfzformbar.h"

#include <functional>
#include <memory>


class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTableWidget;
class QTextEdit;
class QToolButton;

class TfDAC;

class TfzCentralDocumentos : public TfzFormBar {
    Q_OBJECT
public:
    explicit TfzCentralDocumentos(QWidget* parent = nullptr);
    ~TfzCentralDocumentos() override;

    // Opens a file with its associated program; true when it was handed on.
    // The program sets the system's; tests record instead.
    static std::function<bool(const QString& path)>& OpenDocument();
    // What each of the given work folder files is, for those a saved document produced
    // ("Receita Normal nº 12 · João da Silva · 05/03/2024"). The program sets the database's;
    // the connection it opens stays in `module` for the window's next listings.
    using Describer = std::function<QHash<QString, QString>(const QStringList& names, std::unique_ptr<TfDAC>& module)>;
    static Describer& DescribeDocuments();
    static QString DefaultSubject();

    // Connect and read time-outs of a sending, in milliseconds.
    int ConnectTimeoutMs = 10000;
    int ReadTimeoutMs = 10000;

    bool Sending() const { return m_sending.running(); }
    QStringList Documents() const;           // the document list, in order
    QStringList SelectedDocuments() const;   // the selected documents list, in order
    EmailAccount ChosenAccount() const { return m_account; }

    // Tool bar
    QAction* btnPasta;
    QTabWidget* pgcCentral;
    // "Documentos"
    DocumentList* lstDocumentos;
    QComboBox* cbFiltro;
    QToolButton* btnLixeira;
    QToolButton* btnSelecionarTodos;
    QToolButton* btnAtualizar;
    QPushButton* btnMover;
    QPushButton* btnMoverTodos;
    QPushButton* btnRemoverTodos;
    QPushButton* btnRemover;
    QListWidget* lstSelecionados;
    // "Mensagem"
    QComboBox* cbAlias;
    QLineEdit* edEmailConta;
    QLineEdit* edSenha;
    QCheckBox* cbMostrarSenha;
    QCheckBox* cbExibirEmail;
    QComboBox* cbPrioridade;
    QLineEdit* edAssunto;
    QLineEdit* edDestinatario;
    QLineEdit* edCopia;
    QTextEdit* mmMensagem;
    QPushButton* btnEnviar;
    QPushButton* btnLimparMensagem;
    QLabel* lblStatus;
    // "E-mails"
    QLineEdit* edServidor;
    QLineEdit* edConta;
    QLineEdit* edPorta;
    QLineEdit* edAlias;
    QComboBox* cbAutenticacao;
    QComboBox* cbTLS;
    QLineEdit* edCertificado;
    QPushButton* btnIncluirConta;
    QPushButton* btnLimparConfiguracoes;
    QTableWidget* grdContas;
    QPushButton* btnCancelarEdicao;
    QPushButton* btnEditarConta;
    QPushButton* btnSalvarConfiguracoes;

    void ListDocuments(const QString& filter);
    void lstDocumentosDblClick();
    void RecycleSelected();   // asks first
    void btnMoverClick();
    void btnMoverTodosClick();
    void btnRemoverClick();
    void btnRemoverTodosClick();
    void btnSelecionarTodosClick();
    void AddSelected(const QStringList& names);

    void LoadAccounts();
    void cbAliasChange();
    void btnIncluirContaClick();
    void btnLimparConfiguracoesClick();
    void btnEditarContaClick();
    void DeleteSelectedAccounts();   // asks first
    void btnSalvarConfiguracoesClick();
    void btnCancelarEdicaoClick();

    void btnEnviarClick();
    void btnLimparMensagemClick();
    void SetStatus(const QString& text, bool error = false);

signals:
    void sendingEnded(const SmtpResult& result);

protected:
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<TfDAC> m_describer;   // the connection of the documents' descriptions
    QWidget* BuildDocumentsPage();
    QWidget* BuildMessagePage();
    QWidget* BuildAccountsPage();
    void UpdateSelectAllHint();
    void PageChanged(int index);
    void AddAccountRow(const EmailAccount& account);
    EmailAccount AccountAt(int row) const;
    QList<EmailAccount> TableAccounts() const;
    void ChooseAccount(const QString& alias);
    void SendingFinished(const SmtpResult& result);

    EmailAccount m_account;
    SmtpSending m_sending;
};
