#include "app/tfpreferences.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "update/tfatualizarversao.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Internet = QStringLiteral("Internet");
const QString SiteKey = QStringLiteral("Site Desenvolvedor");
const QString AccessKey = QStringLiteral("Desabilitar Acesso");
const QString Security = QStringLiteral("Seguranca");
const QString LockKey = QStringLiteral("BloqueioMinutos");
const QString Audit = QStringLiteral("Auditoria");
const QString RetentionKey = QStringLiteral("RetencaoAnos");
constexpr int DefaultLockMinutes = 10;
constexpr int DefaultRetentionYears = 5;

QSpinBox* SpinBox(const QString& name, int minimum, int maximum, const QString& suffix, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    box->setRange(minimum, maximum);
    box->setSuffix(suffix);
    return box;
}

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
    auto* security = new QGroupBox(QStringLiteral("Segurança"), tsOperacional);
    auto* securityForm = new QFormLayout(security);
    spBloqueioMinutos = SpinBox(QStringLiteral("spBloqueioMinutos"), 0, 240, QStringLiteral(" min"), security);
    spBloqueioMinutos->setSpecialValueText(QStringLiteral("nunca"));
    spRetencaoAnos = SpinBox(QStringLiteral("spRetencaoAnos"), 1, 50, QStringLiteral(" anos"), security);
    securityForm->addRow(QStringLiteral("Bloquear sem uso após"), spBloqueioMinutos);
    securityForm->addRow(QStringLiteral("Guardar a auditoria por"), spRetencaoAnos);
    layout->addWidget(security);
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
    const QString path = UxPreferencesPath();
    spBloqueioMinutos->setValue(IniReadString(path, Security, LockKey, QString::number(DefaultLockMinutes)).toInt());
    spRetencaoAnos->setValue(
        IniReadString(path, Audit, RetentionKey, QString::number(DefaultRetentionYears)).toInt());
}

void TfPreferences::DefaultsOfTab(QWidget* tab)
{
    if (tab != tsOperacional)
        return;
    edSiteDesenvolvedor->setText(TfAtualizarVersao::DefaultSite());
    cbDesabilitarAcesso->setChecked(false);
    spBloqueioMinutos->setValue(DefaultLockMinutes);
    spRetencaoAnos->setValue(DefaultRetentionYears);
}

bool TfPreferences::btnAplicarClick()
{
    if (!TfzPreferences::btnAplicarClick())
        return false;
    if (!Write(Internet, SiteKey, edSiteDesenvolvedor->text())
        || !Write(Internet, AccessKey, cbDesabilitarAcesso->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
        || !Write(Security, LockKey, QString::number(spBloqueioMinutos->value()))
        || !Write(Audit, RetentionKey, QString::number(spRetencaoAnos->value()))) {
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
        return false;
    }
    return true;
}
