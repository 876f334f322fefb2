/*
 * Builds the "Operacional" tab of the preference window, fills it from the preferences file and
 * writes it back on apply. The constructor creates the Internet, security and automatic-backup
 * groups inside the base class's tab widget. LoadPreferences and DefaultsOfTab both route the
 * backup values through showAutomaticBackup, which sets the widgets and then the enabled state.
 * btnAplicarClick lets the base class apply first, then writes the four plain keys and the backup
 * settings in that order, stopping at the first failure.
 */
#include "app/tfpreferences.h"

#include "app/automaticbackup.h"
#include "app/idlewatcher.h"
#include "app/tfauditoria.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "update/tfatualizarversao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QTimeEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Section and key names in the preferences file; the "Internet" pair is read by readInternet and
// written by btnAplicarClick, while the "Seguranca" and "Auditoria" keys are only written here.
const QString Internet = QStringLiteral("Internet");
const QString SiteKey = QStringLiteral("Site Desenvolvedor");
const QString AccessKey = QStringLiteral("Desabilitar Acesso");
const QString Security = QStringLiteral("Seguranca");
const QString LockKey = QStringLiteral("BloqueioMinutos");
const QString Audit = QStringLiteral("Auditoria");
const QString RetentionKey = QStringLiteral("RetencaoAnos");
// Values DefaultsOfTab puts back into the lock and retention spin boxes.
constexpr int DefaultLockMinutes = 10;
constexpr int DefaultRetentionYears = 5;

// Creates a spin box owned by the parent, with its object name, inclusive range and suffix set.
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
    // The tab is added to pcPreferences only at the end of the constructor, after all its groups
    // are laid out.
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
    // At the minimum of 0 the box shows "nunca" instead of "0 min".
    spBloqueioMinutos->setSpecialValueText(QStringLiteral("nunca"));
    spRetencaoAnos = SpinBox(QStringLiteral("spRetencaoAnos"), 1, 50, QStringLiteral(" anos"), security);
    securityForm->addRow(QStringLiteral("Bloquear sem uso após"), spBloqueioMinutos);
    securityForm->addRow(QStringLiteral("Guardar a auditoria por"), spRetencaoAnos);
    layout->addWidget(security);

    auto* backup = new QGroupBox(QStringLiteral("Backup automático"), tsOperacional);
    auto* backupForm = new QFormLayout(backup);
    cbBackupAutomatico = new QComboBox(backup);
    cbBackupAutomatico->setObjectName(QStringLiteral("cbBackupAutomatico"));
    // The item order must follow the values of AutomaticBackupSettings::Mode, because index and
    // mode are converted into each other by plain casts here and in btnAplicarClick.
    cbBackupAutomatico->addItems({QStringLiteral("Desligado"), QStringLiteral("Diário, no horário abaixo"),
                                  QStringLiteral("Ao fechar o programa")});
    edHorarioBackup = new QTimeEdit(backup);
    edHorarioBackup->setObjectName(QStringLiteral("edHorarioBackup"));
    edHorarioBackup->setDisplayFormat(QStringLiteral("HH:mm"));
    edBackupsMantidos = new QSpinBox(backup);
    edBackupsMantidos->setObjectName(QStringLiteral("edBackupsMantidos"));
    edBackupsMantidos->setRange(1, 999);
    edAvisoBackupDias = new QSpinBox(backup);
    edAvisoBackupDias->setObjectName(QStringLiteral("edAvisoBackupDias"));
    edAvisoBackupDias->setRange(1, 365);
    edAvisoBackupDias->setSuffix(QStringLiteral(" dia(s)"));
    backupForm->addRow(QStringLiteral("Backup automático"), cbBackupAutomatico);
    backupForm->addRow(QStringLiteral("Horário"), edHorarioBackup);
    backupForm->addRow(QStringLiteral("Backups mantidos na pasta"), edBackupsMantidos);
    backupForm->addRow(QStringLiteral("Avisar quando o último backup tiver mais de"), edAvisoBackupDias);
    layout->addWidget(backup);
    layout->addStretch(1);
    // Keeps the time and count boxes enabled or disabled as the user changes the mode.
    connect(cbBackupAutomatico, &QComboBox::currentIndexChanged, this, &TfPreferences::updateBackupControls);
    pcPreferences->addTab(tsOperacional, QStringLiteral("Operacional"));
}

void TfPreferences::readInternet()
{
    const QString path = UxPreferencesPath();
    u_SiteDesenvolvedor = IniReadString(path, Internet, SiteKey, TfAtualizarVersao::DefaultSite());
    // Upper-casing turns a stored "s" into "S", so the comparison in LoadPreferences still checks
    // the box.
    u_DesabilitarAcesso = IniReadString(path, Internet, AccessKey, QStringLiteral("N")).toUpper();
    IniWriteString(path, Internet, SiteKey, u_SiteDesenvolvedor);
    IniWriteString(path, Internet, AccessKey, u_DesabilitarAcesso);
}

QString TfPreferences::u_GetSiteDesenvolvedor()
{
    // Each getter rereads the file, so the member holds the file's value at the time of the call,
    // not what the tab shows.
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
    // The base class loads its own preferences before this tab's widgets are set.
    TfzPreferences::LoadPreferences();
    edSiteDesenvolvedor->setText(u_GetSiteDesenvolvedor());
    // Only "S" checks the box; any other stored value leaves it unchecked.
    cbDesabilitarAcesso->setChecked(u_GetDesabilitarAcesso() == u"S");
    const QString path = UxPreferencesPath();
    // Read as the lock and the purge read them, so a value they would not take shows what they use.
    spBloqueioMinutos->setValue(IdleWatcher::PreferenceMinutes());
    spRetencaoAnos->setValue(TfAuditoria::RetentionYears());
    showAutomaticBackup(ReadAutomaticBackupSettings(UxPreferencesPath()));
}

void TfPreferences::showAutomaticBackup(const AutomaticBackupSettings& settings)
{
    cbBackupAutomatico->setCurrentIndex(int(settings.mode));
    edHorarioBackup->setTime(settings.at);
    edBackupsMantidos->setValue(settings.keep);
    edAvisoBackupDias->setValue(settings.warningDays);
    // Called directly because setCurrentIndex emits currentIndexChanged only when the index
    // changes; with the same mode as before, the enabled state would otherwise not be refreshed.
    updateBackupControls();
}

void TfPreferences::updateBackupControls()
{
    const auto mode = AutomaticBackupSettings::Mode(cbBackupAutomatico->currentIndex());
    // The time applies only to the daily mode and the count to every mode except off; the warning
    // days stay enabled in every mode.
    edHorarioBackup->setEnabled(mode == AutomaticBackupSettings::Mode::Daily);
    edBackupsMantidos->setEnabled(mode != AutomaticBackupSettings::Mode::Off);
}

void TfPreferences::DefaultsOfTab(QWidget* tab)
{
    // Only the controls of this tab are reset here; any other tab returns at once.
    if (tab != tsOperacional)
        return;
    edSiteDesenvolvedor->setText(TfAtualizarVersao::DefaultSite());
    cbDesabilitarAcesso->setChecked(false);
    spBloqueioMinutos->setValue(DefaultLockMinutes);
    spRetencaoAnos->setValue(DefaultRetentionYears);
    // A default-constructed settings value supplies the backup defaults.
    showAutomaticBackup(AutomaticBackupSettings{});
}

bool TfPreferences::btnAplicarClick()
{
    // When the base class's apply fails, nothing of this tab is written.
    if (!TfzPreferences::btnAplicarClick())
        return false;
    // The || chain stops at the first failed write, so the earlier keys may already be stored
    // while the later ones are not; the check box is stored as "S" or "N", the spin boxes as
    // decimal text.
    if (!Write(Internet, SiteKey, edSiteDesenvolvedor->text())
        || !Write(Internet, AccessKey, cbDesabilitarAcesso->isChecked() ? QStringLiteral("S") : QStringLiteral("N"))
        || !Write(Security, LockKey, QString::number(spBloqueioMinutos->value()))
        || !Write(Audit, RetentionKey, QString::number(spRetencaoAnos->value()))) {
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
        return false;
    }
    // The backup settings are written only after all four keys succeed, rebuilt from the widgets
    // with the same index-to-mode cast.
    AutomaticBackupSettings backup;
    backup.mode = AutomaticBackupSettings::Mode(cbBackupAutomatico->currentIndex());
    backup.at = edHorarioBackup->time();
    backup.keep = edBackupsMantidos->value();
    backup.warningDays = edAvisoBackupDias->value();
    if (!WriteAutomaticBackupSettings(UxPreferencesPath(), backup)) {
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
        return false;
    }
    // True only when the base apply and every write succeeded.
    return true;
}
