#pragma once
// "Atualizar Versão": reads the version published on the version server,
// compares it with this program's, downloads the installation package by one
// of three methods and can install it. The transfers run without blocking the
// program; "Cancelar" stops them.
#include "forms/tfzform.h"
#include "update/packagedownload.h"
#include "update/releasesignature.h"
#include "update/updaterules.h"

#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QNetworkAccessManager;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;

class TfAtualizarVersao : public TfzForm {
    Q_OBJECT
public:
    explicit TfAtualizarVersao(QWidget* parent = nullptr);
    ~TfAtualizarVersao() override;

    // Closes every window but the main window and the preference and welcome
    // windows; set by the main window.
    static std::function<void()>& CloseChildWindows();
    // Starts the installer; true when it started. Tests replace it.
    static std::function<bool(const QString& program, const QString& folder)>& StartInstaller();
    // Ends the program after the installer started: the other instances of this
    // user, then this one through its normal close. Tests replace it.
    static std::function<void()>& EndProgram();
    // The default address of the version server.
    static QString DefaultSite();

    int SelectedMethod() const;
    void SelectMethod(int method);
    QString DownloadFolder() const;
    bool Busy() const;

    QLabel* lblMetodo;
    QRadioButton* rbMetodo1;
    QRadioButton* rbMetodo2;
    QRadioButton* rbMetodo3;
    QPlainTextEdit* mmInstrucoes;
    QLabel* lblProgresso;
    QProgressBar* pbProgresso;
    QCheckBox* cbInstalar;
    QPushButton* btnVerificar;
    QPushButton* btnCancelar;
    QPushButton* btnSair;

    void btnVerificarClick();
    void btnCancelarClick();
    // Checks the package against its signature again, unzips it into a folder
    // named after it beside it and starts the installer from there.
    bool InstallPackage(const QString& packagePath, const QString& installerName, const SignedRelease& signedRelease);
    // The folder a package is unzipped into: its folder + its name without ".zip".
    static QString InstallFolderOf(const QString& packagePath);

signals:
    void checkEnded();   // a check (and its download) came to its end

protected:
    void FormShow() override;
    void FormClose() override;

private:
    void WriteInstructions();
    void onVersionFetched(const DownloadResult& result);
    void startSignatureDownload();
    void onSignatureFetched(const DownloadResult& result);
    void startPackageDownload();
    void refusePackage(SignatureProblem problem);
    void showTransferFailure(const DownloadResult& result);
    QString SiteAddress() const;
    void onPackageProgress(qint64 received, qint64 total);
    void onPackageFinished(const DownloadResult& result);
    void endCheck();

    std::unique_ptr<QNetworkAccessManager> m_client;
    std::unique_ptr<PackageDownload> m_download;
    int m_checkMethod = 1;
    QString m_fileName;      // the file being fetched
    QString m_publishedRelease;
    SignedRelease m_signed;  // what the signature of the package being fetched covers
};
