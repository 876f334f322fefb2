/*
 * Drives the update window. A click on Verificar fetches the published version file and compares
 * its release with this program's. If the user agrees, it fetches the package's signature file and
 * then the package; each transfer is a PackageDownload whose finished signal starts the next step.
 * The steps share state through members: m_fileName is the file the current transfer writes,
 * m_checkMethod the method fixed at the click, m_publishedRelease the release read, and m_signed
 * what the signature covers. Each path that ends a check after the click goes through endCheck,
 * which clears that state and emits checkEnded. Installing checks the package again, unzips it,
 * starts the installer through the replaceable StartInstaller hook and ends the program through
 * EndProgram.
 */
#include "update/tfatualizarversao.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/productinfo.h"
#include "forms/generalerror.h"
#include "update/packagefiles.h"
#include "update/processes.h"
#include "update/releasekeys.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Section and keys of the preferences file that hold the server address and the switch that turns
// Internet access off.
const QString Internet = QStringLiteral("Internet");
const QString SiteKey = QStringLiteral("Site Desenvolvedor");
const QString AccessKey = QStringLiteral("Desabilitar Acesso");

// Auto-default is turned off so that the button does not become the dialog's default button when
// it has focus.
QPushButton* Button(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    return button;
}

} // namespace

// Returned by reference so that it can be reassigned; the default does nothing, so without an
// assignment no window is closed before the installer starts.
std::function<void()>& TfAtualizarVersao::CloseChildWindows()
{
    static std::function<void()> close = [] {};
    return close;
}

// The default starts the installer detached, with no arguments and the unzipped folder as working
// directory, so it keeps running after EndProgram ends this program.
std::function<bool(const QString&, const QString&)>& TfAtualizarVersao::StartInstaller()
{
    static std::function<bool(const QString&, const QString&)> start = [](const QString& program,
                                                                           const QString& folder) {
        return QProcess::startDetached(program, {}, folder);
    };
    return start;
}

// The default first ends the other instances started from this same executable path, then asks for
// this program's own end.
std::function<void()>& TfAtualizarVersao::EndProgram()
{
    static std::function<void()> end = [] {
        EndOtherInstances(QCoreApplication::applicationFilePath());
        RequestProgramEnd(0);
    };
    return end;
}

// A bare host name: the version files are fetched from it over https.
QString TfAtualizarVersao::DefaultSite() { return QStringLiteral("www.quelvo.com.br"); }

// m_client is the network manager shared by the signature and package transfers; the version file
// transfer is created without it.
TfAtualizarVersao::TfAtualizarVersao(QWidget* parent)
    : TfzForm(QStringLiteral("fAtualizarVersao"), parent), m_client(std::make_unique<QNetworkAccessManager>())
{
    setWindowTitle(QStringLiteral("Atualizar Versão - ") + ProductInfo.ProductName);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    HelpContext = 740;

    lblMetodo = new QLabel(QStringLiteral("Selecione o Método 3, caso os Métodos 1 e 2 não funcionem."), this);
    lblMetodo->setObjectName(QStringLiteral("lblMetodo"));
    rbMetodo1 = new QRadioButton(QStringLiteral("Método 1"), this);
    rbMetodo1->setObjectName(QStringLiteral("rbMetodo1"));
    rbMetodo2 = new QRadioButton(QStringLiteral("Método 2"), this);
    rbMetodo2->setObjectName(QStringLiteral("rbMetodo2"));
    rbMetodo3 = new QRadioButton(QStringLiteral("Método 3"), this);
    rbMetodo3->setObjectName(QStringLiteral("rbMetodo3"));
    // Method 1 is only the starting choice; FormShow replaces it with the saved one.
    rbMetodo1->setChecked(true);

    mmInstrucoes = new QPlainTextEdit(this);
    mmInstrucoes->setObjectName(QStringLiteral("mmInstrucoes"));
    mmInstrucoes->setReadOnly(true);
    mmInstrucoes->setLineWrapMode(QPlainTextEdit::NoWrap);

    lblProgresso = new QLabel(this);
    lblProgresso->setObjectName(QStringLiteral("lblProgresso"));
    // The progress label and bar stay hidden until the signature and package transfers start.
    lblProgresso->hide();
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setTextVisible(false);
    pbProgresso->hide();

    cbInstalar = new QCheckBox(QStringLiteral("Instalar após baixar"), this);
    cbInstalar->setObjectName(QStringLiteral("cbInstalar"));
    // Checked by default, so a finished package is offered for installation unless the user
    // unticks the box.
    cbInstalar->setChecked(true);
    btnVerificar = Button(QStringLiteral("btnVerificar"), QStringLiteral("Verificar"), this);
    btnCancelar = Button(QStringLiteral("btnCancelar"), QStringLiteral("Cancelar"), this);
    btnSair = Button(QStringLiteral("btnSair"), QStringLiteral("Sair"), this);

    auto* methods = new QHBoxLayout;
    methods->addWidget(rbMetodo1);
    methods->addWidget(rbMetodo2);
    methods->addWidget(rbMetodo3);
    methods->addStretch();
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cbInstalar);
    bottom->addStretch();
    bottom->addWidget(btnVerificar);
    bottom->addWidget(btnCancelar);
    bottom->addWidget(btnSair);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblMetodo);
    layout->addLayout(methods);
    layout->addWidget(mmInstrucoes, 1);
    layout->addWidget(lblProgresso);
    layout->addWidget(pbProgresso);
    layout->addLayout(bottom);
    setFixedSize(560, 400);

    // The instructions differ depending on whether installation follows the download, so they are
    // rewritten at each click.
    connect(cbInstalar, &QCheckBox::clicked, this, &TfAtualizarVersao::WriteInstructions);
    connect(btnVerificar, &QPushButton::clicked, this, &TfAtualizarVersao::btnVerificarClick);
    connect(btnCancelar, &QPushButton::clicked, this, &TfAtualizarVersao::btnCancelarClick);
    connect(btnSair, &QPushButton::clicked, this, &QWidget::close);
}

TfAtualizarVersao::~TfAtualizarVersao() = default;

// The buttons are tested from 3 down; with none checked the result is 1.
int TfAtualizarVersao::SelectedMethod() const
{
    return rbMetodo3->isChecked() ? 3 : rbMetodo2->isChecked() ? 2 : 1;
}

// Any value other than 2 or 3 selects method 1, including the 0 that toInt gives for unreadable
// text.
void TfAtualizarVersao::SelectMethod(int method)
{
    (method == 3 ? rbMetodo3 : method == 2 ? rbMetodo2 : rbMetodo1)->setChecked(true);
}

// The saved download folder from the preferences, or TempFolder when it is blank, always ending in
// '/'.
QString TfAtualizarVersao::DownloadFolder() const
{
    return DownloadFolderOf(IniReadString(UxPreferencesPath(), QStringLiteral("Interface"),
                                          QStringLiteral("Download Folder"), QString()),
                            TempFolder);
}

// True only while a download object exists and reports it is running; the object is kept after it
// finishes, so this is needed rather than a null test.
bool TfAtualizarVersao::Busy() const { return m_download && m_download->running(); }

void TfAtualizarVersao::FormShow()
{
    TfzForm::FormShow();
    // Green, light enough to read on a dark style.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    lblProgresso->setStyleSheet(dark ? QStringLiteral("color: #7ee08a;") : QStringLiteral("color: green;"));
    WriteInstructions();
    // Restores the method saved by FormClose or by an install; '1' applies when nothing is saved
    // yet.
    SelectMethod(IniReadString(UxPreferencesPath(), QStringLiteral("Operacional"), QStringLiteral("VersionMethod"),
                               QStringLiteral("1")).trimmed().toInt());
}

void TfAtualizarVersao::FormClose()
{
    // A transfer still running is cancelled before the window closes.
    if (m_download)
        m_download->cancel();
    // The method selected now is saved, even when no check was run.
    IniWriteString(UxPreferencesPath(), QStringLiteral("Operacional"), QStringLiteral("VersionMethod"),
                   QString::number(SelectedMethod()));
    TfzForm::FormClose();
}

void TfAtualizarVersao::WriteInstructions()
{
    QString folder = DownloadFolder();
    // DownloadFolder ends in '/'; the chop drops it because InstructionLines expects the folder
    // without its trailing separator.
    folder.chop(1);
    mmInstrucoes->setPlainText(InstructionLines(folder, cbInstalar->isChecked()).join(QLatin1Char('\n')));
}

void TfAtualizarVersao::btnCancelarClick()
{
    // Does nothing when no download was ever created.
    if (m_download)
        m_download->cancel();
}

QString TfAtualizarVersao::SiteAddress() const
{
    // The server address saved in the Internet section, falling back to DefaultSite.
    return IniReadString(UxPreferencesPath(), Internet, SiteKey, DefaultSite());
}

void TfAtualizarVersao::btnVerificarClick()
{
    // A second click while a transfer runs is ignored.
    if (Busy())
        return;
    // Reading the section also writes both keys back, so that they always exist.
    const QString ini = UxPreferencesPath();
    const QString site = SiteAddress();
    // Only 'S' turns access off, in any case and with spaces trimmed; any other text lets the
    // check go on.
    const QString disabled = IniReadString(ini, Internet, AccessKey, QStringLiteral("N")).trimmed().toUpper();
    IniWriteString(ini, Internet, SiteKey, site);
    IniWriteString(ini, Internet, AccessKey, disabled);
    if (disabled == QLatin1String("S")) {
        ShowMessage(AccessDisabledMessage());
        // Emitted directly rather than through endCheck, since nothing of the check has been set
        // up yet.
        emit checkEnded();
        return;
    }
    // The method is fixed here for the whole chain: later transfers read m_checkMethod, not the
    // radio buttons, so changing the selection during a check does not affect it.
    m_checkMethod = SelectedMethod();
    m_fileName = DownloadFolder() + VersionFileName;
    // Removing an old copy means a file found after a completed transfer can only come from this
    // one.
    QFile::remove(m_fileName);
    if (m_download)
        m_download.release()->deleteLater();
    // The version file transfer passes 3 and a null manager, unlike the later transfers, which
    // pass the chosen method and m_client; it is capped at MaxVersionFileSize.
    m_download = std::make_unique<PackageDownload>(3, nullptr);
    m_download->setMaxSize(MaxVersionFileSize);
    connect(m_download.get(), &PackageDownload::finished, this, &TfAtualizarVersao::onVersionFetched);
    btnVerificar->setEnabled(false);
    m_download->start(QUrl(UpdateFileUrl(site, VersionFileName)), m_fileName);
}

void TfAtualizarVersao::onVersionFetched(const DownloadResult& result)
{
    // Re-enabled on every outcome; each later step disables it again when it starts a transfer.
    btnVerificar->setEnabled(true);
    const QString versionFile = m_fileName;
    // With method 3 a failure is worded as the download process not starting.
    const QString notChecked = m_checkMethod == 3 ? QStringLiteral("Não foi possível iniciar o processo de download!")
                                                  : QStringLiteral("Não foi possível verificar a versão!");
    // A completed status is not enough: the file must also exist on disk.
    if (result.status != DownloadResult::Status::Completed || !QFileInfo(versionFile).isFile()) {
        QFile::remove(versionFile);
        QString reason = result.error;
        // TooLarge replaces the transfer's error with the limit in KB: 64 * 1024 / 1024 gives 64.
        if (result.fault.fault == DownloadFault::TooLarge)
            reason = QStringLiteral("O arquivo de versão publicado passa de %1 KB.").arg(MaxVersionFileSize / 1024);
        // The reason goes on its own line after the general message, and is left out when empty.
        ShowMessage(reason.isEmpty() ? notChecked : notChecked + QStringLiteral("\r\n") + reason);
        endCheck();
        return;
    }
    const ServerVersion server = ReadVersionFile(versionFile, ProductInfo.FileDescription);
    // The version file is removed once read, whatever it held.
    QFile::remove(versionFile);
    // A missing or blank Release gets only the general message; a release or version that is not a
    // version number gets the longer one below.
    if (!server.hasRelease) {
        ShowMessage(QStringLiteral("Não foi possível verificar a versão!"));
        endCheck();
        return;
    }
    if (!server.valid) {
        ShowMessage(QStringLiteral("Não foi possível verificar a versão!\r\n"
                                   "O arquivo de versão publicado não traz um número de versão válido."));
        endCheck();
        return;
    }
    // Example: server release '10.0' against local '4.0' compares greater, so the question offers
    // the more recent version with Yes as default; an equal or older release defaults to No.
    const UpdateQuestion question =
        UpdateQuestionFor(server.release, server.version, ProductInfo.ProductVersion, ProductInfo.FileVersion);
    if (!AskYesNo(question.text, question.defaultYes ? QStringLiteral("Yes") : QStringLiteral("No"))) {
        endCheck();
        return;
    }
    // Kept for CheckSignature, which must find the signature covering this same release.
    m_publishedRelease = server.release;
    startSignatureDownload();
}

void TfAtualizarVersao::startSignatureDownload()
{
    QFile::remove(DownloadFolder() + PackageFileName);
    // The signature file is named after the package plus SignatureFileSuffix and is stored in the
    // same folder.
    m_fileName = DownloadFolder() + PackageFileName + SignatureFileSuffix;
    lblProgresso->setText(QStringLiteral("Download em andamento. Aguarde..."));
    lblProgresso->show();
    // The range is 0 to 100 until the package's first progress report with a known size switches
    // it to thousandths.
    pbProgresso->setRange(0, 100);
    pbProgresso->setValue(0);
    pbProgresso->show();
    // m_download is always set here, since the version transfer created it and its finished signal
    // led here.
    m_download.release()->deleteLater();
    // From here on, the chosen method and the shared network manager are used.
    m_download = std::make_unique<PackageDownload>(m_checkMethod, m_client.get());
    m_download->setMaxSize(MaxSignatureFileSize);
    connect(m_download.get(), &PackageDownload::finished, this, &TfAtualizarVersao::onSignatureFetched);
    btnVerificar->setEnabled(false);
    m_download->start(QUrl(UpdateFileUrl(SiteAddress(), PackageFileName + SignatureFileSuffix)), m_fileName);
}

void TfAtualizarVersao::onSignatureFetched(const DownloadResult& result)
{
    btnVerificar->setEnabled(true);
    QByteArray text;
    // At most one byte beyond MaxSignatureFileSize is read; text stays empty if the transfer did
    // not complete or the file cannot be opened.
    if (result.status == DownloadResult::Status::Completed) {
        QFile file(m_fileName);
        if (file.open(QIODevice::ReadOnly))
            text = file.read(MaxSignatureFileSize + 1);
    }
    // The signature file is deleted once read, in every case.
    QFile::remove(m_fileName);
    // A missing signature refuses the package; any other fault of the transfer is
    // reported as the package's own would be.
    const bool missing = (result.fault.fault == DownloadFault::HttpStatus && result.fault.httpStatus == 404)
                         || result.fault.fault == DownloadFault::TooLarge;
    if (result.status != DownloadResult::Status::Completed && !missing) {
        onPackageFinished(result);
        return;
    }
    // m_signed is reset before parsing so that nothing from an earlier check survives. A 404 or
    // oversized signature leaves text empty, and the failed parse then refuses the package as
    // Missing.
    m_signed = SignedRelease();
    if (!ParseSignatureFile(text, ProductInfo.FileDescription, &m_signed)) {
        refusePackage(SignatureProblem::Missing);
        return;
    }
    // Checks the signature for this product against the release just read and this program's
    // version, with the keys from TrustedReleaseKeys; only None lets the package download start.
    const SignatureProblem problem = CheckSignature(m_signed, ProductInfo.FileDescription, m_publishedRelease,
                                                    ProductInfo.ProductVersion, TrustedReleaseKeys());
    if (problem != SignatureProblem::None) {
        refusePackage(problem);
        return;
    }
    startPackageDownload();
}

void TfAtualizarVersao::startPackageDownload()
{
    m_fileName = DownloadFolder() + PackageFileName;
    QFile::remove(m_fileName);
    m_download.release()->deleteLater();
    m_download = std::make_unique<PackageDownload>(m_checkMethod, m_client.get());
    // The package is capped at the size the signature states, so a larger body ends in TooLarge,
    // which onPackageFinished turns into a refusal.
    m_download->setMaxSize(m_signed.size);
    // Only this transfer reports progress to the window.
    connect(m_download.get(), &PackageDownload::progress, this, &TfAtualizarVersao::onPackageProgress);
    connect(m_download.get(), &PackageDownload::finished, this, &TfAtualizarVersao::onPackageFinished);
    btnVerificar->setEnabled(false);
    m_download->start(QUrl(UpdateFileUrl(SiteAddress(), PackageFileName)), m_fileName);
}

void TfAtualizarVersao::onPackageProgress(qint64 received, qint64 total)
{
    if (total <= 0)
        return;   // chunked or unknown size: the label keeps "Aguarde..."
    // The bar works in thousandths so that sizes above 2 GB fit its int range.
    pbProgresso->setRange(0, 1000);
    // Example: 300 MB received of 1200 MB gives 300 * 1000 / 1200 = 250, a quarter of the bar;
    // qMin keeps a body larger than announced at 1000.
    pbProgresso->setValue(int(qMin<qint64>(1000, received * 1000 / total)));
    if (Busy() && received < total)   // a cancel may have ended the transfer meanwhile
        lblProgresso->setText(ProgressText(received, total));
}

void TfAtualizarVersao::refusePackage(SignatureProblem problem)
{
    // The package is removed however much of it arrived. m_signed is still set when the message is
    // built, and endCheck clears it only afterwards.
    QFile::remove(DownloadFolder() + PackageFileName);
    pbProgresso->hide();
    lblProgresso->setText(QStringLiteral("Pacote recusado!"));
    ShowError(SignatureRefusalMessage(problem, m_signed, ProductInfo.ProductVersion));
    endCheck();
}

void TfAtualizarVersao::showTransferFailure(const DownloadResult& result)
{
    // Used for failures that are not about the signature; shows the transfer's own error text.
    pbProgresso->hide();
    lblProgresso->setText(QStringLiteral("Não foi possível concluir o download!"));
    ShowError(result.error);
    endCheck();
}

void TfAtualizarVersao::onPackageFinished(const DownloadResult& result)
{
    btnVerificar->setEnabled(true);
    switch (result.status) {
    // Cancelled also empties and hides the bar; Incomplete leaves the bar where it stopped.
    case DownloadResult::Status::Cancelled:
        lblProgresso->setText(QStringLiteral("Download cancelado!"));
        pbProgresso->setValue(0);
        pbProgresso->hide();
        endCheck();
        return;
    case DownloadResult::Status::Incomplete:
        lblProgresso->setText(QStringLiteral("Download incompleto!"));
        endCheck();
        return;
    case DownloadResult::Status::Failed:
        // A package larger than the signed size counts as a signature problem, so the file is
        // deleted rather than only reported.
        if (result.fault.fault == DownloadFault::TooLarge) {
            refusePackage(SignatureProblem::TooLarge);
            return;
        }
        showTransferFailure(result);
        return;
    case DownloadResult::Status::Completed:
        break;
    }
    // Fills the bar whether it counts in hundredths or thousandths.
    pbProgresso->setValue(pbProgresso->maximum());
    lblProgresso->setText(QStringLiteral("Download concluído."));
    // A completed transfer with no file on disk is reported on the label only, without a message
    // box.
    if (!QFileInfo(m_fileName).isFile()) {
        lblProgresso->setText(QStringLiteral("Não foi possível concluir o download!"));
        endCheck();
        return;
    }
    // The downloaded file must match what m_signed covers before installation is offered.
    if (const SignatureProblem problem = CheckPackage(m_fileName, m_signed); problem != SignatureProblem::None) {
        refusePackage(problem);
        return;
    }
    if (cbInstalar->isChecked()
        && AskYesNo(QStringLiteral("Deseja instalar agora a nova versão?\r\n(A aplicação será fechada automaticamente)."),
                    QStringLiteral("Yes"))) {
        // The method used for this download, not the current radio selection, is saved here
        // because a successful install ends the program.
        IniWriteString(UxPreferencesPath(), QStringLiteral("Operacional"), QStringLiteral("VersionMethod"),
                       QString::number(m_checkMethod));
        InstallPackage(m_fileName, InstallerFileName, m_signed);
    }
    // Runs whether or not the install started; when the box is unticked the package stays in the
    // download folder.
    endCheck();
}

QString TfAtualizarVersao::InstallFolderOf(const QString& packagePath)
{
    const QFileInfo package(packagePath);
    // Example: '/tmp/dl/pkg.zip' gives '/tmp/dl/pkg'; completeBaseName drops only the last suffix,
    // so 'a.b.zip' gives 'a.b'.
    return package.absolutePath() + QLatin1Char('/') + package.completeBaseName();
}

bool TfAtualizarVersao::InstallPackage(const QString& packagePath, const QString& installerName,
                                       const SignedRelease& signedRelease)
{
    if (!QFileInfo(packagePath).isFile()) {
        ShowMessage(QStringLiteral("Programa de instalação não disponível!"));
        return false;
    }
    // The file may have changed since it was checked: check it again right before use.
    if (const SignatureProblem problem = CheckPackage(packagePath, signedRelease); problem != SignatureProblem::None) {
        QFile::remove(packagePath);
        ShowError(SignatureRefusalMessage(problem, signedRelease, ProductInfo.ProductVersion));
        return false;
    }
    const QString folder = InstallFolderOf(packagePath);
    QString error;
    // Extraction is given the signed size as well as the folder; on failure, its error text is
    // shown.
    if (!ExtractPackage(packagePath, folder, signedRelease.size, &error)) {
        ShowError(error);
        return false;
    }
    const QString installer = QDir(folder).filePath(installerName);
    QFile program(installer);
    // A symbolic link at the installer path is refused just like a missing file.
    if (!QFileInfo(installer).isFile() || QFileInfo(installer).isSymLink()) {
        ShowMessage(QStringLiteral("Programa de instalação não disponível!"));
        return false;
    }
    // Execute permission is added for the owner and the user before starting.
    program.setPermissions(program.permissions() | QFile::ExeOwner | QFile::ExeUser);
    // Child windows close before the installer starts; if it then fails to start, they stay closed
    // and the program keeps running.
    CloseChildWindows()();
    if (!StartInstaller()(installer, folder)) {
        ShowError(QStringLiteral("Não foi possível iniciar o programa de instalação \"%1\"!")
                      .arg(QDir::toNativeSeparators(installer)));
        return false;
    }
    // The program ends only after the installer has started.
    EndProgram()();
    return true;
}

void TfAtualizarVersao::endCheck()
{
    // Clears the signature and release of the finished check; m_download is kept, so Busy still
    // asks it.
    m_signed = SignedRelease();
    m_publishedRelease.clear();
    emit checkEnded();
}
