/*
 * Builds and runs the document center window, which has three tab pages. The documents page lists
 * the work folder's files through a filter and copies chosen names into the selected list. The
 * message page sends those names as attachments through `m_sending` with the account picked in
 * `cbAlias`, whose data `ChooseAccount` keeps in `m_account`. The accounts page edits `grdContas`,
 * a working copy of the accounts file that only `btnSalvarConfiguracoesClick` writes back;
 * `LoadAccounts` refills both the table and the alias combo from the file. The constructor must
 * build the pages before it connects to their widgets, and only then load the accounts and list
 * the documents.
 */
#include "doccenter/tfzcentraldocumentos.h"
#include "data/audittrail.h"

#include "doccenter/accountsettings.h"

#include "core/appglobals.h"
#include "core/fileoperations.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "core/productinfo.h"
#include "data/tfdac.h"
#include "doccenter/documentdrag.h"
#include "doccenter/signeddocumentnote.h"
#include "forms/bundledicons.h"
#include "forms/foldersandprinting.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// These two tool-tip texts also hold the state of `btnSelecionarTodos`. `btnSelecionarTodosClick`
// compares the current tip with `SelectAll` to choose between selecting and clearing, so both
// places must use these constants.
const QString SelectAll = QStringLiteral("Selecionar todos");
const QString DeselectAll = QStringLiteral("Desmarcar todos");

QLabel* Caption(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// The fixed 44-pixel width keeps the four transfer buttons in a narrow column between the two
// lists.
QPushButton* MiddleButton(const QString& text, const QString& hint, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setToolTip(hint);
    button->setFixedWidth(44);
    return button;
}

// When `ink` is the default, invalid colour, the icon is loaded as bundled. A valid colour is
// passed to the two-argument `BundledIcon`.
QToolButton* HintButton(const QString& icon, const QString& hint, QWidget* parent, const QColor& ink = QColor())
{
    auto* button = new QToolButton(parent);
    button->setIcon(ink.isValid() ? BundledIcon(icon, ink) : BundledIcon(icon));
    button->setIconSize(QSize(20, 20));
    button->setToolTip(hint);
    button->setAutoRaise(false);
    return button;
}

// The texts come back in row order, not in the order the items were selected. With `selectedOnly`
// false it returns every item's text.
QStringList Texts(const QListWidget* list, bool selectedOnly)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (!selectedOnly || list->item(i)->isSelected())
            texts << list->item(i)->text();
    return texts;
}

} // namespace

// Everything the pages create must exist before the signal connections below use it.
// `lstSelecionados` and `mmMensagem` are created inside the page builders.
TfzCentralDocumentos::TfzCentralDocumentos(QWidget* parent)
    : TfzFormBar(QStringLiteral("fCentralDocumentos"), parent)
{
    setWindowTitle(QStringLiteral("Central de Documentos"));
    HelpContext = 330;
    resize(1000, 560);

    // The button caption copies the work folder once, at construction. The triggered lambda reads
    // `WorkFolder` again when clicked, so a later change opens the new folder while the caption
    // still shows the old one.
    QString folder = WorkFolder;
    btnPasta = toolBar()->addAction(BundledIcon(QStringLiteral("folder-documents")), folder);
    btnPasta->setObjectName(QStringLiteral("btnPasta"));
    btnPasta->setToolTip(QStringLiteral("Abrir a pasta de trabalho"));
    // The text is put beside the icon so the folder path stays visible. This is done only when the
    // tool bar made a `QToolButton` for the action.
    if (auto* button = qobject_cast<QToolButton*>(toolBar()->widgetForAction(btnPasta)))
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(btnPasta, &QAction::triggered, this, [] {
        // With the default opener, which always returns false, every click ends in this warning.
        if (!OpenDocument()(WorkFolder))
            ShowWarning(QStringLiteral("Não foi possível abrir a pasta \"%1\"!").arg(WorkFolder));
    });

    pgcCentral = new QTabWidget(this);
    pgcCentral->addTab(BuildDocumentsPage(), BundledIcon(QStringLiteral("folder-documents")),
                       QStringLiteral("Documentos"));
    pgcCentral->addTab(BuildMessagePage(), BundledIcon(QStringLiteral("internet-mail")), QStringLiteral("Mensagem"));
    pgcCentral->addTab(BuildAccountsPage(), BundledIcon(QStringLiteral("preferences-desktop-user")),
                       QStringLiteral("E-mails"));
    bodyLayout()->addWidget(pgcCentral);
    // Signed documents stand out, and an empty message says how to validate them.
    connect(lstSelecionados->model(), &QAbstractItemModel::rowsInserted, this, [this] {
        MarkSignedDocuments(lstSelecionados);
        // The hint is written only into an empty message, so typed text is never overwritten. If
        // the user clears the message, the next insertion fills it again.
        if (mmMensagem->toPlainText().trimmed().isEmpty())
            mmMensagem->setPlainText(SignedDocumentMailText(SelectedDocuments()));
    });
    connect(pgcCentral, &QTabWidget::currentChanged, this, &TfzCentralDocumentos::PageChanged);

    // Because `this` is the context object, these handlers run in the window's thread even if
    // `SmtpSending` emits from another thread. They are disconnected when the window is destroyed.
    connect(&m_sending, &SmtpSending::attaching, this,
            [this](const QString& name) { SetStatus(QStringLiteral("Anexando documentos: ") + name); });
    connect(&m_sending, &SmtpSending::connecting, this,
            [this] { SetStatus(QStringLiteral("Estabelecendo conexão...")); });
    connect(&m_sending, &SmtpSending::sendingProgress, this, [this](int percent) {
        // For example, 0 shows the starting text and 40 shows "Enviando a mensagem... 40%".
        SetStatus(percent == 0 ? QStringLiteral("Iniciando o envio da mensagem...")
                               : QStringLiteral("Enviando a mensagem... %1%").arg(percent));
    });
    connect(&m_sending, &SmtpSending::finished, this, &TfzCentralDocumentos::SendingFinished);

    LoadAccounts();
    ListDocuments(QString());
    edAssunto->setText(DefaultSubject());
}

TfzCentralDocumentos::~TfzCentralDocumentos() = default;

// There is one opener shared by every window, and assigning through the returned reference
// replaces it for all of them. Until the program assigns one, opening always fails.
std::function<bool(const QString&)>& TfzCentralDocumentos::OpenDocument()
{
    static std::function<bool(const QString&)> opener = [](const QString&) { return false; };
    return opener;
}

// There is one describer shared by every window. The default returns an empty hash, so the list
// shows only file names.
TfzCentralDocumentos::Describer& TfzCentralDocumentos::DescribeDocuments()
{
    static Describer describe = [](const QStringList&, std::unique_ptr<TfDAC>&) { return QHash<QString, QString>(); };
    return describe;
}

QString TfzCentralDocumentos::DefaultSubject()
{
    // The default subject is the product name followed by " - Remessa de Documentos".
    return ProductInfo.ProductName + QStringLiteral(" - Remessa de Documentos");
}

// ---- pages ----

QWidget* TfzCentralDocumentos::BuildDocumentsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QHBoxLayout(page);

    auto* left = new QVBoxLayout;
    left->addWidget(Caption(QStringLiteral("Lista de documentos (duplo clique para visualizar)"), page));
    lstDocumentos = new DocumentList(page);
    lstDocumentos->setObjectName(QStringLiteral("lstDocumentos"));
    left->addWidget(lstDocumentos, 1);
    auto* filterRow = new QHBoxLayout;
    filterRow->addWidget(new QLabel(QStringLiteral("Filtrar"), page));
    cbFiltro = new QComboBox(page);
    cbFiltro->setEditable(true);
    // A typed filter text is used as the extension. `NoInsert` keeps typed texts out of the
    // drop-down items.
    cbFiltro->addItems({QStringLiteral("Todos"), QStringLiteral("PDF"), QStringLiteral("HTML"), QStringLiteral("DOC"),
                        QStringLiteral("XLS"), QStringLiteral("TXT"), QStringLiteral("ZIP")});
    cbFiltro->setInsertPolicy(QComboBox::NoInsert);
    filterRow->addWidget(cbFiltro, 1);
    // The refresh icon is tinted with the palette's button-text colour, so it follows the current
    // colour scheme.
    const QColor ink = palette().color(QPalette::ButtonText);
    btnLixeira = HintButton(QStringLiteral("edit-delete"), QStringLiteral("Lixeira"), page);
    // This starting tip is set again by `UpdateSelectAllHint` at the end of every `ListDocuments`.
    btnSelecionarTodos = HintButton(QStringLiteral("window-duplicate"), SelectAll, page);
    btnAtualizar = HintButton(QStringLiteral("view-refresh"), QStringLiteral("Atualizar lista de documentos"), page, ink);
    filterRow->addWidget(btnLixeira);
    filterRow->addWidget(btnSelecionarTodos);
    filterRow->addWidget(btnAtualizar);
    left->addLayout(filterRow);

    auto* middle = new QVBoxLayout;
    middle->addStretch();
    btnMover = MiddleButton(QStringLiteral(">"), QStringLiteral("Move selecionado"), page);
    btnMoverTodos = MiddleButton(QStringLiteral(">>"), QStringLiteral("Move todos"), page);
    btnRemoverTodos = MiddleButton(QStringLiteral("[ * ]"), QStringLiteral("Remove todos"), page);
    btnRemover = MiddleButton(QStringLiteral("[ x ]"), QStringLiteral("Remove selecionado"), page);
    for (QPushButton* button : {btnMover, btnMoverTodos, btnRemoverTodos, btnRemover})
        middle->addWidget(button);
    middle->addStretch();

    auto* right = new QVBoxLayout;
    right->addWidget(Caption(QStringLiteral("Lista de documentos selecionados"), page));
    lstSelecionados = new QListWidget(page);
    lstSelecionados->setObjectName(QStringLiteral("lstSelecionados"));
    // Extended selection lets `btnRemover` drop several chosen documents at once.
    lstSelecionados->setSelectionMode(QAbstractItemView::ExtendedSelection);
    right->addWidget(lstSelecionados, 1);

    // The document list, with what each saved document is, keeps the larger part of the page.
    layout->addLayout(left, 3);
    // The button column gets no extra width. Of the remaining width, 3/5 goes to the document list
    // and 2/5 to the selected list.
    layout->addLayout(middle, 0);
    layout->addLayout(right, 2);

    // `currentTextChanged` fires for each typed character, so the list is filtered again while
    // typing. Typing "PD" on the way to "PDF" briefly lists the files matching `*.PD`.
    connect(cbFiltro, &QComboBox::currentTextChanged, this, &TfzCentralDocumentos::ListDocuments);
    connect(btnAtualizar, &QToolButton::clicked, this, [this] {
        cbFiltro->setCurrentText(QStringLiteral("Todos"));
        ListDocuments(QString());
    });
    connect(btnSelecionarTodos, &QToolButton::clicked, this, &TfzCentralDocumentos::btnSelecionarTodosClick);
    connect(btnLixeira, &QToolButton::clicked, this, &TfzCentralDocumentos::RecycleSelected);
    connect(btnMover, &QPushButton::clicked, this, &TfzCentralDocumentos::btnMoverClick);
    connect(btnMoverTodos, &QPushButton::clicked, this, &TfzCentralDocumentos::btnMoverTodosClick);
    connect(btnRemover, &QPushButton::clicked, this, &TfzCentralDocumentos::btnRemoverClick);
    connect(btnRemoverTodos, &QPushButton::clicked, this, &TfzCentralDocumentos::btnRemoverTodosClick);
    connect(lstDocumentos, &QListWidget::itemDoubleClicked, this, &TfzCentralDocumentos::lstDocumentosDblClick);
    connect(lstDocumentos, &QListWidget::itemSelectionChanged, this, &TfzCentralDocumentos::UpdateSelectAllHint);
    // Right-button presses on the list's viewport go to `eventFilter`, which recycles the
    // highlighted documents.
    lstDocumentos->viewport()->installEventFilter(this);
    // A drop on the selected list adds the dropped names through `AddSelected`, which skips
    // duplicates. A drop on the recycle button ignores the dropped names and recycles whatever is
    // highlighted in `lstDocumentos`.
    new DocumentDropTarget(lstSelecionados->viewport(), [this](const QStringList& names) { AddSelected(names); });
    new DocumentDropTarget(btnLixeira, [this](const QStringList&) { RecycleSelected(); });
    return page;
}

QWidget* TfzCentralDocumentos::BuildMessagePage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    cbAlias = new QComboBox(page);
    edEmailConta = new QLineEdit(page);
    // The field is read-only because `ChooseAccount` fills it from `m_account`.
    edEmailConta->setReadOnly(true);
    edSenha = new QLineEdit(page);
    edSenha->setEchoMode(QLineEdit::Password);
    edSenha->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 37; }"));   // "%"
    cbMostrarSenha = new QCheckBox(QStringLiteral("Mostrar senha"), page);
    cbExibirEmail = new QCheckBox(QStringLiteral("Exibir e-mail no remetente"), page);
    cbPrioridade = new QComboBox(page);
    // `btnEnviarClick` maps these indexes 0, 1 and 2 to high, normal and low priority. The item
    // order must stay the same.
    cbPrioridade->addItems({QStringLiteral("Alta"), QStringLiteral("Normal"), QStringLiteral("Baixa")});
    cbPrioridade->setCurrentIndex(1);
    edAssunto = new QLineEdit(page);
    edDestinatario = new QLineEdit(page);
    edDestinatario->setPlaceholderText(QStringLiteral("um ou mais endereços, separados por vírgula"));
    edCopia = new QLineEdit(page);

    form->addWidget(new QLabel(QStringLiteral("Alias (apelido) da conta"), page), 0, 0);
    form->addWidget(cbAlias, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("E-mail da conta"), page), 0, 2);
    form->addWidget(edEmailConta, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Senha"), page), 1, 0);
    form->addWidget(edSenha, 1, 1);
    form->addWidget(cbMostrarSenha, 1, 2);
    form->addWidget(cbExibirEmail, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Prioridade"), page), 2, 0);
    form->addWidget(cbPrioridade, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("Assunto"), page), 3, 0);
    form->addWidget(edAssunto, 3, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Email do destinatário"), page), 4, 0);
    form->addWidget(edDestinatario, 4, 1, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Cópia para:"), page), 5, 0);
    form->addWidget(edCopia, 5, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);
    mmMensagem = new QTextEdit(page);
    // Only plain text is accepted because the body is sent from `toPlainText()`.
    mmMensagem->setAcceptRichText(false);
    layout->addWidget(mmMensagem, 1);

    auto* band = new QHBoxLayout;
    btnEnviar = new QPushButton(BundledIcon(QStringLiteral("internet-mail")), QStringLiteral("Enviar E-mail"), page);
    btnLimparMensagem = new QPushButton(QStringLiteral("Limpar Mensagem"), page);
    lblStatus = new QLabel(page);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    // The status text can be selected so that an error message can be copied.
    lblStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    lblStatus->setWordWrap(true);
    lblStatus->setFrameShape(QFrame::StyledPanel);
    // The minimum height stops the status band from collapsing while its text is empty.
    lblStatus->setMinimumHeight(btnEnviar->sizeHint().height());
    band->addWidget(btnEnviar);
    band->addWidget(btnLimparMensagem);
    band->addWidget(lblStatus, 1);
    layout->addLayout(band);

    // `LoadAccounts` blocks this signal while it refills the combo and then calls `ChooseAccount`
    // itself.
    connect(cbAlias, &QComboBox::currentIndexChanged, this, &TfzCentralDocumentos::cbAliasChange);
    connect(cbMostrarSenha, &QCheckBox::toggled, this, [this](bool shown) {
        edSenha->setEchoMode(shown ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(btnEnviar, &QPushButton::clicked, this, &TfzCentralDocumentos::btnEnviarClick);
    connect(btnLimparMensagem, &QPushButton::clicked, this, &TfzCentralDocumentos::btnLimparMensagemClick);
    return page;
}

QWidget* TfzCentralDocumentos::BuildAccountsPage()
{
    auto* page = new QWidget(this);
    auto* layout = new QVBoxLayout(page);
    auto* form = new QGridLayout;
    edServidor = new QLineEdit(page);
    edConta = new QLineEdit(page);
    edPorta = new QLineEdit(page);
    // Five characters hold the largest port, 65535. `PortNumber` does the real check when an
    // account is included.
    edPorta->setMaxLength(5);
    edAlias = new QLineEdit(page);
    cbAutenticacao = new QComboBox(page);
    // Index 0 is stored as "S" and index 1 as "N". Both `btnIncluirContaClick` and
    // `btnEditarContaClick` rely on this order.
    cbAutenticacao->addItems({QStringLiteral("Sim"), QStringLiteral("Não")});
    cbTLS = new QComboBox(page);
    // The mode is stored as its text and found again with `indexOf` when an account is edited.
    // Index 1 is the default here and in `btnLimparConfiguracoesClick`.
    cbTLS->addItems(TlsModes());
    cbTLS->setCurrentIndex(1);
    edCertificado = new QLineEdit(page);
    edCertificado->setPlaceholderText(QStringLiteral("opcional: arquivo .pem de um servidor com certificado próprio"));
    form->addWidget(new QLabel(QStringLiteral("Servidor (SMTP)"), page), 0, 0);
    form->addWidget(edServidor, 0, 1);
    form->addWidget(new QLabel(QStringLiteral("Conta (E-mail)"), page), 0, 2);
    form->addWidget(edConta, 0, 3);
    form->addWidget(new QLabel(QStringLiteral("Porta"), page), 1, 0);
    form->addWidget(edPorta, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Alias (apelido) da conta"), page), 1, 2);
    form->addWidget(edAlias, 1, 3);
    form->addWidget(new QLabel(QStringLiteral("Requer autenticação?"), page), 2, 0);
    form->addWidget(cbAutenticacao, 2, 1);
    form->addWidget(new QLabel(QStringLiteral("SSL / TLS"), page), 2, 2);
    form->addWidget(cbTLS, 2, 3);
    form->addWidget(new QLabel(QStringLiteral("Certificado confiável"), page), 3, 0);
    form->addWidget(edCertificado, 3, 1, 1, 3);
    form->setColumnStretch(1, 1);
    form->setColumnStretch(3, 1);
    layout->addLayout(form);

    auto* editButtons = new QHBoxLayout;
    btnIncluirConta = new QPushButton(BundledIcon(QStringLiteral("list-add"), QColor(0x27, 0xae, 0x60)),
                                      QStringLiteral("Incluir Conta (e-mail)"), page);
    btnLimparConfiguracoes = new QPushButton(QStringLiteral("Limpar Configurações"), page);
    editButtons->addWidget(btnIncluirConta);
    editButtons->addWidget(btnLimparConfiguracoes);
    editButtons->addStretch();
    layout->addLayout(editButtons);

    // The seven columns follow the field order that `AddAccountRow` writes and `AccountAt` reads.
    grdContas = new QTableWidget(0, 7, page);
    grdContas->setObjectName(QStringLiteral("grdContas"));
    grdContas->setHorizontalHeaderLabels({QStringLiteral("Alias"), QStringLiteral("Servidor SMTP"),
                                          QStringLiteral("E-mail"), QStringLiteral("Porta"),
                                          QStringLiteral("Autenticação"), QStringLiteral("SSL / TLS"),
                                          QStringLiteral("Certificado")});
    grdContas->setSelectionBehavior(QAbstractItemView::SelectRows);
    // There is no in-place editing. A row changes by being moved back into the form with "Editar"
    // and included again.
    grdContas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grdContas->verticalHeader()->hide();
    grdContas->verticalHeader()->setDefaultSectionSize(grdContas->fontMetrics().height() + 8);
    grdContas->horizontalHeader()->setStretchLastSection(true);
    // Each column at least as wide as its title.
    const QList<int> widths{105, 165, 195, 50, 0, 90, 90};
    // Column 4 has a minimum of 0, so the width of its "Autenticação" title alone decides it.
    for (int column = 0; column < 7; ++column)
        grdContas->setColumnWidth(column, qMax(widths.at(column), grdContas->horizontalHeader()->sectionSizeHint(column)));
    layout->addWidget(grdContas, 1);

    auto* tableButtons = new QHBoxLayout;
    btnCancelarEdicao = new QPushButton(TfzFormBar::ToolImage(6), QStringLiteral("Cancelar edição"), page);
    btnEditarConta = new QPushButton(TfzFormBar::ToolImage(3), QStringLiteral("Editar e-mail selecionado"), page);
    btnSalvarConfiguracoes = new QPushButton(TfzFormBar::ToolImage(5), QStringLiteral("Salvar Configurações"), page);
    tableButtons->addWidget(btnCancelarEdicao);
    tableButtons->addWidget(btnEditarConta);
    tableButtons->addStretch();
    tableButtons->addWidget(btnSalvarConfiguracoes);
    layout->addLayout(tableButtons);

    connect(btnIncluirConta, &QPushButton::clicked, this, &TfzCentralDocumentos::btnIncluirContaClick);
    connect(btnLimparConfiguracoes, &QPushButton::clicked, this,
            &TfzCentralDocumentos::btnLimparConfiguracoesClick);
    connect(btnEditarConta, &QPushButton::clicked, this, &TfzCentralDocumentos::btnEditarContaClick);
    // A double-click acts like the edit button and ignores which cell was clicked.
    connect(grdContas, &QTableWidget::cellDoubleClicked, this, &TfzCentralDocumentos::btnEditarContaClick);
    connect(btnSalvarConfiguracoes, &QPushButton::clicked, this, &TfzCentralDocumentos::btnSalvarConfiguracoesClick);
    connect(btnCancelarEdicao, &QPushButton::clicked, this, &TfzCentralDocumentos::btnCancelarEdicaoClick);
    // Right-button presses on the table go to `eventFilter`, which deletes the selected accounts.
    grdContas->viewport()->installEventFilter(this);
    return page;
}

void TfzCentralDocumentos::FormShow()
{
    TfzFormBar::FormShow();
}

void TfzCentralDocumentos::FormClose()
{
    // A sending in progress is cancelled; the worker is waited for when the
    // window goes away.
    m_sending.cancel();
    // The sending is cancelled before the base class runs its own close.
    TfzFormBar::FormClose();
}

// A right-button press is consumed only on these two viewports and only while something is
// selected there. Any other event goes to the base filter, so a right click with nothing selected
// behaves normally.
bool TfzCentralDocumentos::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
        if (watched == lstDocumentos->viewport() && !lstDocumentos->selectedItems().isEmpty()) {
            RecycleSelected();
            return true;
        }
        if (watched == grdContas->viewport() && !grdContas->selectionModel()->selectedRows().isEmpty()) {
            DeleteSelectedAccounts();
            return true;
        }
    }
    return TfzFormBar::eventFilter(watched, event);
}

void TfzCentralDocumentos::PageChanged(int index)
{
    // The indexes follow the `addTab` order in the constructor: 1 is "Mensagem" and 2 is
    // "E-mails".
    if (index == 1)
        cbAlias->setFocus();
    else if (index == 2)
        edServidor->setFocus();
}

// ---- documents ----

QStringList TfzCentralDocumentos::Documents() const { return Texts(lstDocumentos, false); }
// Every item of the right-hand list counts, not just the highlighted ones, because being in that
// list is what marks a document as chosen.
QStringList TfzCentralDocumentos::SelectedDocuments() const { return Texts(lstSelecionados, false); }

void TfzCentralDocumentos::ListDocuments(const QString& filter)
{
    const QString extension = filter.trimmed();
    const bool every = extension.isEmpty() || extension.compare(QLatin1String("Todos"), Qt::CaseInsensitive) == 0;
    QStringList names;
    // A typed filter is an extension, never a path.
    if (every || !(extension.contains(QLatin1Char('/')) || extension.contains(QLatin1Char('\\'))))
        ListFiles(WorkFolder, every ? QStringLiteral("*.*") : QStringLiteral("*.") + extension, names, false);
    lstDocumentos->clear();
    lstDocumentos->addItems(names);
    // Signed files are marked right after the list is rebuilt, before any description is known.
    MarkSignedDocuments(lstDocumentos);
    // Without the database the list still shows the files, only not what they are.
    QHash<QString, QString> descriptions;
    try {
        // `m_describer` is passed by reference so the describer can open a connection once and
        // reuse it for later listings.
        descriptions = DescribeDocuments()(names, m_describer);
    } catch (const ProgramEnd&) {
        throw;
    } catch (const std::exception&) {
        m_describer.reset();   // a connection that failed is opened anew next time
    }
    // After a failure the hash is empty, so no descriptions are shown.
    lstDocumentos->SetDescriptions(descriptions);
    // `clear()` dropped the selection, so the tip goes back to `SelectAll`.
    UpdateSelectAllHint();
}

void TfzCentralDocumentos::lstDocumentosDblClick()
{
    // Each highlighted document is opened in turn. The loop stops with one warning at the first
    // file that fails to open.
    for (const QString& name : Texts(lstDocumentos, true)) {
        if (!OpenDocument()(WorkFolder + name)) {
            ShowWarning(QStringLiteral("Não foi possível abrir o arquivo!"));
            return;
        }
    }
}

void TfzCentralDocumentos::RecycleSelected()
{
    const QStringList names = Texts(lstDocumentos, true);
    if (names.isEmpty())
        return;
    if (!AskYesNo(QStringLiteral("Confirma envio do(s) documento(s) selecionado(s) para a lixeira?"),
                  QStringLiteral("Yes")))
        return;
    QStringList failed;
    for (const QString& name : names) {
        // A recycled file is taken out of the selected list by its exact name so it cannot be
        // attached later.
        if (RecycleFile(WorkFolder + name)) {
            // A recycled document can no longer be sent.
            for (QListWidgetItem* item : lstSelecionados->findItems(name, Qt::MatchExactly))
                delete item;
        } else {
            failed << name;
        }
    }
    // The list is read again with the current filter. Files that failed are reported together, one
    // per line.
    ListDocuments(cbFiltro->currentText());
    if (!failed.isEmpty())
        ShowWarning(QStringLiteral("Não foi possível enviar para a lixeira:\r\n%1").arg(failed.join(QStringLiteral("\r\n"))));
}

void TfzCentralDocumentos::AddSelected(const QStringList& names)
{
    // Names are compared exactly, so adding ["a", "b"] while "a" is already present adds only "b".
    for (const QString& name : names)
        if (lstSelecionados->findItems(name, Qt::MatchExactly).isEmpty())
            lstSelecionados->addItem(name);
}

void TfzCentralDocumentos::btnMoverClick() { AddSelected(Texts(lstDocumentos, true)); }

// The selected list is replaced by every listed document in list order. With a filter set, only
// the filtered files are added.
void TfzCentralDocumentos::btnMoverTodosClick()
{
    lstSelecionados->clear();
    lstSelecionados->addItems(Documents());
}

// Deleting a `QListWidgetItem` also removes it from its list.
void TfzCentralDocumentos::btnRemoverClick() { qDeleteAll(lstSelecionados->selectedItems()); }

void TfzCentralDocumentos::btnRemoverTodosClick() { lstSelecionados->clear(); }

void TfzCentralDocumentos::btnSelecionarTodosClick()
{
    // The current tool tip decides the action: `SelectAll` selects everything, and otherwise the
    // selection is cleared.
    if (btnSelecionarTodos->toolTip() == SelectAll)
        lstDocumentos->selectAll();
    else
        lstDocumentos->clearSelection();
    UpdateSelectAllHint();
}

void TfzCentralDocumentos::UpdateSelectAllHint()
{
    btnSelecionarTodos->setToolTip(lstDocumentos->selectedItems().isEmpty() ? SelectAll : DeselectAll);
}

// ---- accounts ----

void TfzCentralDocumentos::AddAccountRow(const EmailAccount& account)
{
    // Each account is appended as a new last row.
    const int row = grdContas->rowCount();
    grdContas->insertRow(row);
    const QStringList values = {account.alias, account.smtp, account.conta, account.porta,
                                account.autenticacao, account.tls, account.certificado};
    for (int column = 0; column < values.size(); ++column)
        grdContas->setItem(row, column, new QTableWidgetItem(values.at(column)));
}

EmailAccount TfzCentralDocumentos::AccountAt(int row) const
{
    // A missing cell is read as an empty string, and all values are trimmed.
    const auto text = [&](int column) {
        const QTableWidgetItem* item = grdContas->item(row, column);
        return item ? item->text().trimmed() : QString();
    };
    // The fields are filled in aggregate order, which must match the column order used by
    // `AddAccountRow`.
    return {text(0), text(1), text(2), text(3), text(4), text(5), text(6)};
}

QList<EmailAccount> TfzCentralDocumentos::TableAccounts() const
{
    QList<EmailAccount> accounts;
    for (int row = 0; row < grdContas->rowCount(); ++row)
        accounts << AccountAt(row);
    return accounts;
}

void TfzCentralDocumentos::LoadAccounts()
{
    const QList<EmailAccount> accounts = LoadEmailAccounts(EmailsIniPath());
    // The blocker stops `clear`/`addItem` from calling `cbAliasChange` for each step. The chosen
    // account is set explicitly below.
    const QSignalBlocker blocker(cbAlias);
    cbAlias->clear();
    grdContas->setRowCount(0);
    for (const EmailAccount& account : accounts) {
        cbAlias->addItem(account.alias);
        AddAccountRow(account);
    }
    // With no accounts, nothing is chosen and the account data is reset.
    if (accounts.isEmpty()) {
        cbAlias->setCurrentIndex(-1);
        m_account = {};
        edEmailConta->clear();
    } else {
        cbAlias->setCurrentIndex(0);
        ChooseAccount(accounts.constFirst().alias);
    }
}

void TfzCentralDocumentos::ChooseAccount(const QString& alias)
{
    // An empty alias gives a default `EmailAccount` instead of reading the file.
    m_account = alias.isEmpty() ? EmailAccount{} : ReadEmailAccount(EmailsIniPath(), alias);
    edEmailConta->setText(m_account.conta);
    edSenha->clear();
    // An account without authentication sends no password: none is asked.
    const bool asks = alias.isEmpty() || m_account.authenticates();
    // The password field is enabled when no alias is chosen or when the account authenticates.
    edSenha->setEnabled(asks);
    cbMostrarSenha->setEnabled(asks);
    edSenha->setPlaceholderText(asks ? QString() : QStringLiteral("esta conta não usa senha"));
}

void TfzCentralDocumentos::cbAliasChange() { ChooseAccount(cbAlias->currentText()); }

void TfzCentralDocumentos::btnIncluirContaClick()
{
    const QString alias = edAlias->text().trimmed();
    // If any of the four required fields is blank, nothing happens and no message is shown.
    if (edServidor->text().trimmed().isEmpty() || edConta->text().trimmed().isEmpty()
        || edPorta->text().trimmed().isEmpty() || alias.isEmpty())
        return;
    const QString problem = AliasProblem(alias);
    if (!problem.isEmpty()) {
        ShowWarning(problem);
        edAlias->setFocus();
        return;
    }
    for (const EmailAccount& account : TableAccounts()) {
        // Aliases are compared without case, so "Casa" is rejected when "casa" is already listed.
        if (account.alias.compare(alias, Qt::CaseInsensitive) == 0) {
            ShowWarning(QStringLiteral("Já existe esse alias na lista!"));
            edAlias->setFocus();
            return;
        }
    }
    // `PortNumber` returning 0 is treated as an invalid port.
    if (PortNumber(edPorta->text()) == 0) {
        ShowWarning(QStringLiteral("Porta inválida: informe um número de 1 a 65535."));
        edPorta->setFocus();
        return;
    }
    // The row only goes into the table. Nothing reaches the file until "Salvar Configurações" is
    // clicked.
    AddAccountRow({alias, edServidor->text().trimmed(), edConta->text().trimmed(), edPorta->text().trimmed(),
                   cbAutenticacao->currentIndex() == 1 ? QStringLiteral("N") : QStringLiteral("S"),
                   cbTLS->currentText(), edCertificado->text().trimmed()});
    btnLimparConfiguracoesClick();
}

void TfzCentralDocumentos::btnLimparConfiguracoesClick()
{
    for (QLineEdit* edit : {edServidor, edConta, edPorta, edAlias, edCertificado})
        edit->clear();
    // These are the same defaults the accounts page starts with.
    cbAutenticacao->setCurrentIndex(0);
    cbTLS->setCurrentIndex(1);
}

// The lowest selected row is loaded into the form, and every selected row is removed from the
// table. Cancelling reloads the file and brings them back. Saving before they are included again
// writes the table without them.
void TfzCentralDocumentos::btnEditarContaClick()
{
    QList<int> rows;
    for (const QModelIndex& index : grdContas->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty())
        return;
    std::sort(rows.begin(), rows.end());
    const EmailAccount account = AccountAt(rows.constFirst());
    edServidor->setText(account.smtp);
    edConta->setText(account.conta);
    edPorta->setText(account.porta);
    edAlias->setText(account.alias);
    edCertificado->setText(account.certificado);
    // Any value other than "N" or "S" leaves the combo as it was.
    if (account.autenticacao.compare(QLatin1String("N"), Qt::CaseInsensitive) == 0)
        cbAutenticacao->setCurrentIndex(1);
    else if (account.autenticacao.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0)
        cbAutenticacao->setCurrentIndex(0);
    const int mode = TlsModes().indexOf(account.tls);
    // A TLS text not found in `TlsModes()` leaves the combo unchanged.
    if (mode >= 0)
        cbTLS->setCurrentIndex(mode);
    // Rows are removed from the bottom up so the indexes still to remove stay valid. With rows 2
    // and 5 selected, row 5 goes first, then row 2.
    for (auto row = rows.crbegin(); row != rows.crend(); ++row)
        grdContas->removeRow(*row);
    edServidor->setFocus();
}

void TfzCentralDocumentos::DeleteSelectedAccounts()
{
    if (!AskYesNo(QStringLiteral("Excluir o item selecionado?"), QStringLiteral("Yes")))
        return;
    QList<int> rows;
    for (const QModelIndex& index : grdContas->selectionModel()->selectedRows())
        rows << index.row();
    // A descending order keeps the remaining indexes valid, for the same reason as in
    // `btnEditarContaClick`.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    for (int row : rows)
        grdContas->removeRow(row);
}

void TfzCentralDocumentos::btnSalvarConfiguracoesClick()
{
    if (SaveEmailAccounts(EmailsIniPath(), TableAccounts()))
        ShowInformation(QStringLiteral("Configurações salvas!"));
    else
        ShowError(QStringLiteral("Não foi possível gravar as configurações em \"%1\"! Nada foi alterado.")
                      .arg(EmailsIniPath()));
    // The table and combo are reloaded from the file in both cases, so after a failed write they
    // show the stored accounts again.
    LoadAccounts();
}

void TfzCentralDocumentos::btnCancelarEdicaoClick()
{
    btnLimparConfiguracoesClick();
    LoadAccounts();
}

// ---- sending ----

void TfzCentralDocumentos::SetStatus(const QString& text, bool error)
{
    // A window lightness below 128 counts as dark, and the light red is used; otherwise the dark
    // red is used. A non-error status removes any colour.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    lblStatus->setStyleSheet(!error ? QString()
                                    : dark ? QStringLiteral("color: #ff8a80;") : QStringLiteral("color: #b00020;"));
    lblStatus->setText(text);
}

void TfzCentralDocumentos::btnLimparMensagemClick() { mmMensagem->clear(); }

void TfzCentralDocumentos::btnEnviarClick()
{
    // Only one sending may run at a time.
    if (m_sending.running()) {
        ShowWarning(QStringLiteral("Aguarde: uma mensagem já está sendo enviada."));
        return;
    }
    SetStatus(QString());
    if (edDestinatario->text().trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("E-mail do destinatário não indicado!"));
        edDestinatario->setFocus();
        return;
    }
    const QStringList to = ParseAddressList(edDestinatario->text());
    const QStringList cc = ParseAddressList(edCopia->text());
    // Both lists are checked in order. The first implausible address is named in the warning, and
    // its field gets the focus.
    for (const auto& [list, edit] : {std::pair{to, edDestinatario}, std::pair{cc, edCopia}}) {
        for (const QString& address : list) {
            if (!PlausibleAddress(address)) {
                ShowWarning(QStringLiteral("Endereço de e-mail inválido: \"%1\"").arg(address));
                edit->setFocus();
                return;
            }
        }
    }
    if (edAssunto->text().trimmed().isEmpty())
        edAssunto->setText(DefaultSubject());
    // A password is required only when the chosen account authenticates.
    if (m_account.authenticates() && edSenha->text().isEmpty()) {
        ShowWarning(QStringLiteral("Digite a senha!"));
        edSenha->setFocus();
        return;
    }
    if (m_account.conta.trimmed().isEmpty()) {
        ShowWarning(QStringLiteral("Conta de email não identificada!"));
        cbAlias->setFocus();
        return;
    }
    // An account problem is shown in the status band in error colour, not in a dialog.
    if (const QString problem = AccountProblem(m_account); !problem.isEmpty()) {
        SetStatus(QStringLiteral("ERRO: ") + problem, true);
        return;
    }
    SetStatus(QStringLiteral("Iniciando mensagem..."));

    // The typed password goes only into these settings. The time-outs come from the public fields.
    SmtpSettings settings = AccountSmtpSettings(m_account, edSenha->text());
    settings.connectTimeoutMs = ConnectTimeoutMs;
    settings.readTimeoutMs = ReadTimeoutMs;

    MailMessage mail;
    mail.fromAddress = m_account.conta.trimmed();
    // The sender's display name is the account address when "Exibir e-mail" is checked, and the
    // alias otherwise.
    mail.fromName = cbExibirEmail->isChecked() ? m_account.conta.trimmed() : m_account.alias;
    mail.to = to;
    mail.cc = cc;
    mail.subject = edAssunto->text();
    mail.body = mmMensagem->toPlainText();
    mail.priority = cbPrioridade->currentIndex() == 0   ? MailPriority::High
                    : cbPrioridade->currentIndex() == 2 ? MailPriority::Low
                                                        : MailPriority::Normal;
    // Every name in the selected list is attached, with the path formed as `WorkFolder` plus the
    // name.
    for (const QString& name : SelectedDocuments())
        mail.attachments.append({name, WorkFolder + name});
    m_sending.start(settings, mail);
}

void TfzCentralDocumentos::SendingFinished(const SmtpResult& result)
{
    // An audit entry is written only after a successful sending. `sendingEnded` is emitted in both
    // cases.
    if (result.sent) {
        SetStatus(QStringLiteral("Mensagem enviada!"));
        Audit::WriteLater({Audit::DocumentMailed, QString(), QString(), QString(), QString()});
    } else
        SetStatus(QStringLiteral("ERRO: ") + result.error, true);
    emit sendingEnded(result);
}
