#include "app/tfpreferences.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "update/tfatualizarversao.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Internet = QStringLiteral("Internet");
const QString SiteKey = QStringLiteral("Site Desenvolvedor");
const QString AccessKey = QStringLiteral("Desabilitar Acesso");

} // namespace

TfPreferences::TfPreferences(QWidget* parent) : TfzPreferences(QStringLiteral("fPreferences"), parent)
{
    tsOperacional = new QWidget(pcPreferences);
    tsOperacional->setObjectName(QStringLiteral("tsOperacional"));
    auto* layout = new QVBoxLayout(tsOperacional);
    auto* group = new QGroupBox(QStringLiteral("Internet"), tsOperacional);
    auto* form = new QFormLayout(group);
    edSiteDesenvolvedor = new QLineEdit(group);
    edSiteDesenvolvedor->setObjectName(QStringLiteral("edSiteDesenvolvedor"));
    cbDesabilitarAcesso = new QCheckBox(QStringLiteral("Desabilitar Acesso"), group);
    cbDesabilitarAcesso->setObjectName(QStringLiteral("cbDesabilitarAcesso"));
    form->addRow(QStringLiteral("Site do Desenvolvedor"), edSiteDesenvolvedor);
    form->addRow(QString(), cbDesabilitarAcesso);
    layout->addWidget(group);
    layout->addStretch(1);
    pcPreferences->addTab(tsOperacional, QStringLiteral("Operacional"));
}

void TfPreferences::readInternet()
{
    const QString path = UxPreferencesPath();
    u_SiteDesenvolvedor = IniReadString(path, Internet, SiteKey, TfAtualizarVersao::DefaultSite());
    u_DesabilitarAcesso = IniReadString(path, Internet, AccessKey, QStringLiteral("N")).toUpper();
    IniWriteString(path, Internet, SiteKey, u_SiteDesenvolvedor);
    IniWriteString(path, Internet, AccessKey, u_DesabilitarAcesso);
}

QString TfPreferences::u_GetSiteDesenvolvedor()
{
    readInternet();
    return u_SiteDesenvolvedor;
}

QString TfPreferences::u_GetDesabilitarAcesso()
{
    readInternet();
    return u_DesabilitarAcesso;
}

void TfPreferences::LoadPreferences()
{
    TfzPreferences::LoadPreferences();
    edSiteDesenvolvedor->setText(u_GetSiteDesenvolvedor());
    cbDesabilitarAcesso->setChecked(u_GetDesabilitarAcesso() == u"S");
}

void TfPreferences::DefaultsOfTab(QWidget* tab)
{
    if (tab != tsOperacional)
        return;
    edSiteDesenvolvedor->setText(TfAtualizarVersao::DefaultSite());
    cbDesabilitarAcesso->setChecked(false);
}

bool TfPreferences::btnAplicarClick()
{
    if (!TfzPreferences::btnAplicarClick())
        return false;
    if (!Write(Internet, SiteKey, edSiteDesenvolvedor->text())
        || !Write(Internet, AccessKey, cbDesabilitarAcesso->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))) {
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
        return false;
    }
    return true;
}
