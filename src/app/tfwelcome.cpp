/*
 * Builds the welcome window and handles its four controls. Each of the three gradient panels runs
 * a click slot: one opens the update window through the named action factory, one opens the help
 * PDF with its associated program, and one opens the developer site through OpenSite. The check
 * box mirrors the Interface/Welcome entry of the preferences file: FormShow reads it and
 * cbExibirClick writes it back on every click.
 */
#include "app/tfwelcome.h"

#include "app/actionwindows.h"
#include "app/fileopener.h"
#include "app/gradientpanel.h"
#include "core/appglobals.h"
#include "core/fileoperations.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/productinfo.h"
#include "update/tfatualizarversao.h"

#include <QCheckBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QUrl>
#include <QVBoxLayout>

// A function-local static built on the first call; callers may assign to the returned reference to
// replace the opener, and every later pnSiteClick uses the replacement.
std::function<bool(const QString&)>& TfWelcome::OpenSite()
{
    static std::function<bool(const QString&)> open = [](const QString& url) {
        return QDesktopServices::openUrl(QUrl(url));
    };
    return open;
}

TfWelcome::TfWelcome(QWidget* parent) : TfzForm(QStringLiteral("fWelcome"), parent)
{
    setWindowTitle(QStringLiteral("Bem-vindo ao ") + ProductInfo.ProductName);
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(580, 480);
    // White whatever the visual style, with the texts dark on it.
    QPalette white = palette();
    // Each role the child widgets paint with is set, so the labels and check box inherit a white
    // background and dark text.
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, QColor(0x20, 0x20, 0x20));
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, QColor(0x20, 0x20, 0x20));
    white.setColor(QPalette::Button, Qt::white);
    white.setColor(QPalette::ButtonText, QColor(0x20, 0x20, 0x20));
    setPalette(white);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->setSpacing(14);
    auto* title = new QLabel(QStringLiteral("Bem-vindo ao ") + ProductInfo.ProductName, this);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.8);
    title->setFont(titleFont);
    title->setStyleSheet(QStringLiteral("color: #4B0082;"));
    layout->addWidget(title);
    lblVisite = new QLabel(QStringLiteral("Visite o nosso site e conheça os nossos produtos"), this);
    lblVisite->setObjectName(QStringLiteral("lblVisite"));
    layout->addWidget(lblVisite);

    pnAtualizar = new GradientPanel(QStringLiteral("Atualizar Versão"), QColor(0x2E, 0x8B, 0x3A), this);
    pnAtualizar->setObjectName(QStringLiteral("pnAtualizar"));
    pnManual = new GradientPanel(QStringLiteral("Manual do Produto"), QColor(0x6A, 0x2C, 0x91), this);
    pnManual->setObjectName(QStringLiteral("pnManual"));
    pnSite = new GradientPanel(QStringLiteral("Site do desenvolvedor"), QColor(0xB2, 0x22, 0x22), this);
    pnSite->setObjectName(QStringLiteral("pnSite"));
    // Stretch 1 on each panel splits the height left after title, subtitle and check box equally
    // among the three.
    for (GradientPanel* panel : {pnAtualizar, pnManual, pnSite})
        layout->addWidget(panel, 1);
    connect(pnAtualizar, &GradientPanel::clicked, this, &TfWelcome::pnAtualizarClick);
    connect(pnManual, &GradientPanel::clicked, this, &TfWelcome::pnManualClick);
    connect(pnSite, &GradientPanel::clicked, this, &TfWelcome::pnSiteClick);

    cbExibir = new QCheckBox(QStringLiteral("Exibir tela de boas-vindas ao iniciar"), this);
    cbExibir->setObjectName(QStringLiteral("cbExibir"));
    layout->addWidget(cbExibir);
    connect(cbExibir, &QCheckBox::clicked, this, &TfWelcome::cbExibirClick);
}

void TfWelcome::FormShow()
{
    TfzForm::FormShow();
    // Checked unless the stored value is exactly "N"; any other value, including the empty
    // default, leaves the box checked.
    cbExibir->setChecked(IniReadString(UxPreferencesPath(), "Interface", "Welcome", QString()) != u"N");
}

void TfWelcome::cbExibirClick()
{
    // Writes S or N after every click; a failed write only shows an error and leaves the check box
    // as the user set it.
    if (!IniWriteString(UxPreferencesPath(), "Interface", "Welcome",
                        cbExibir->isChecked() ? QStringLiteral("S") : QStringLiteral("N")))
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
}

void TfWelcome::pnAtualizarClick()
{
    // The update window comes from the action registry by name; when no factory is registered the
    // click does nothing.
    const ActionWindowFactory factory = ActionWindow(QStringLiteral("acAtualizarVersao"));
    if (!factory)
        return;
    // The unique_ptr owns the window, so it is destroyed when this method returns: a dialog once
    // exec ends, any other widget without ever being shown.
    std::unique_ptr<QWidget> window(factory());
    if (auto* dialog = qobject_cast<QDialog*>(window.get()))
        dialog->exec();
}

void TfWelcome::pnManualClick()
{
    // The manual is looked up again on each click, so a file added later is found without
    // restarting.
    const QString manual = WithBackslash(HelpFolder) + QStringLiteral("quelvo.pdf");
    if (!QFileInfo(manual).isFile()) {
        ShowWarning(QStringLiteral("Arquivo não encontrado!"));
        return;
    }
    if (!OpenWithAssociatedProgram(manual))
        ShowError(QStringLiteral("Erro ao abrir o arquivo!"));
}

void TfWelcome::pnSiteClick()
{
    QString site = TfAtualizarVersao::DefaultSite();
    if (!site.contains(QStringLiteral("://")))
        site.prepend(QStringLiteral("https://"));
    if (!OpenSite()(site))
        ShowError(QStringLiteral("Não foi possível abrir o site \"%1\"!").arg(site));
}
