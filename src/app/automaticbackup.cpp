/*
 * Reads and writes the automatic backup settings in one INI section, decides when the daily backup
 * is due and starts the external backup tool. AutomaticBackup checks once after five seconds and
 * then every minute. It stores the last run time in the preferences file, so a restart later the
 * same day does not repeat the backup. The backup at close runs detached and outlives the program.
 * Every start first rewrites the hand-off file the tool reads.
 */
#include "app/automaticbackup.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/productinfo.h"
#include "core/tooluser.h"
#include "data/backuphandoff.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>

namespace {

const QString Section = QStringLiteral("Backup Automático");

// Off is written as "Desligado". The reader does not recognise that text and falls back to the Off
// default, so writing and reading back keeps the mode.
QString ModeText(AutomaticBackupSettings::Mode mode)
{
    switch (mode) {
    case AutomaticBackupSettings::Mode::Daily:
        return QStringLiteral("Diario");
    case AutomaticBackupSettings::Mode::OnClose:
        return QStringLiteral("AoFechar");
    case AutomaticBackupSettings::Mode::Off:
        break;
    }
    return QStringLiteral("Desligado");
}

// Text that does not parse returns the fallback; parsed values are clamped, so a "Manter" of "0"
// becomes 1 and "5000" becomes 999.
int Bounded(const QString& text, int fallback, int low, int high)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? qBound(low, value, high) : fallback;
}

} // namespace

AutomaticBackupSettings ReadAutomaticBackupSettings(const QString& iniPath)
{
    AutomaticBackupSettings settings;
    const auto read = [&](const char* key) { return IniReadString(iniPath, Section, QLatin1String(key), QString()); };
    const QString mode = read("Modo").trimmed();
    // The comparison ignores case. Any other text, including a missing key, leaves the default
    // Off.
    if (mode.compare(QStringLiteral("Diario"), Qt::CaseInsensitive) == 0)
        settings.mode = AutomaticBackupSettings::Mode::Daily;
    else if (mode.compare(QStringLiteral("AoFechar"), Qt::CaseInsensitive) == 0)
        settings.mode = AutomaticBackupSettings::Mode::OnClose;
    // A missing or malformed time keeps the default 12:30.
    const QTime at = QTime::fromString(read("Horario").trimmed(), QStringLiteral("HH:mm"));
    if (at.isValid())
        settings.at = at;
    settings.keep = Bounded(read("Manter"), settings.keep, 1, 999);
    settings.warningDays = Bounded(read("AvisarAposDias"), settings.warningDays, 1, 365);
    return settings;
}

bool WriteAutomaticBackupSettings(const QString& iniPath, const AutomaticBackupSettings& settings)
{
    return IniWriteString(iniPath, Section, QStringLiteral("Modo"), ModeText(settings.mode))
           && IniWriteString(iniPath, Section, QStringLiteral("Horario"), settings.at.toString(QStringLiteral("HH:mm")))
           && IniWriteString(iniPath, Section, QStringLiteral("Manter"), QString::number(settings.keep))
           && IniWriteString(iniPath, Section, QStringLiteral("AvisarAposDias"), QString::number(settings.warningDays));
}

// With the time set to 12:30, a now of 12:31 and a lastRun of yesterday, the backup is due because
// lastRun is before today's slot. Once lastRun becomes 12:31 today it is not due again until
// tomorrow's slot. Before 12:30 it is never due.
bool DailyBackupDue(const AutomaticBackupSettings& settings, const QDateTime& now, const QDateTime& lastRun)
{
    if (settings.mode != AutomaticBackupSettings::Mode::Daily)
        return false;
    const QDateTime slot(now.date(), settings.at);
    return now >= slot && (!lastRun.isValid() || lastRun < slot);
}

bool WriteBackupHandOffFor(const QString& action)
{
    // It starts from the values already in the file, so fields this function does not set keep
    // what was stored there.
    BackupHandOff values = ReadBackupHandOff(BackupHandOffPath(), AnyDacIniPath());
    values.VendorLib = VendorLib;
    values.Action = action;
    values.Application = QCoreApplication::applicationFilePath();
    values.ProductName = ProductInfo.ProductName;
    return WriteBackupHandOff(BackupHandOffPath(), values);
}

QStringList AutomaticBackupArguments(const AutomaticBackupSettings& settings)
{
    return {QStringLiteral("--backup"), QStringLiteral("--keep"), QString::number(settings.keep)};
}

// A missing or unparsable UltimaExecucao gives an invalid m_lastRun, which DailyBackupDue treats
// as no run yet.
AutomaticBackup::AutomaticBackup(QObject* parent) : QObject(parent), m_timer(new QTimer(this))
{
    // The day's backup starts within a minute of its time; a program opened
    // later that day starts it at once.
    m_lastRun = QDateTime::fromString(IniReadString(UxPreferencesPath(), Section, QStringLiteral("UltimaExecucao"), {}),
                                      Qt::ISODate);
    connect(m_timer, &QTimer::timeout, this, &AutomaticBackup::checkDaily);
    m_timer->start(60 * 1000);
    QTimer::singleShot(5000, this, &AutomaticBackup::checkDaily);
}

// Disconnecting stops finished from reaching this dying object. Clearing the parent keeps
// QObject's child deletion from destroying the process, and deleteLater frees it once it ends.
AutomaticBackup::~AutomaticBackup()
{
    // A backup still running goes on by itself.
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->disconnect(this);
        m_process->setParent(nullptr);
        QObject::connect(m_process, &QProcess::finished, m_process, &QObject::deleteLater);
    }
}

bool AutomaticBackup::running() const { return m_process && m_process->state() != QProcess::NotRunning; }

void AutomaticBackup::checkDaily()
{
    // Nothing is checked while no profile is current or while a backup is still running.
    if (running() || CurrentProfile.isEmpty())
        return;
    const AutomaticBackupSettings settings = ReadAutomaticBackupSettings(UxPreferencesPath());
    const QDateTime now = QDateTime::currentDateTime();
    if (!DailyBackupDue(settings, now, m_lastRun))
        return;
    // The run is recorded in memory and in the INI file before the start. If the start fails, the
    // backup is not tried again until the next day's slot.
    m_lastRun = now;
    IniWriteString(UxPreferencesPath(), Section, QStringLiteral("UltimaExecucao"), now.toString(Qt::ISODate));
    start(false);
}

void AutomaticBackup::atProgramEnd()
{
    if (ReadAutomaticBackupSettings(UxPreferencesPath()).mode == AutomaticBackupSettings::Mode::OnClose && !running())
        start(true);
}

bool AutomaticBackup::start(bool detached)
{
    const QString tool = BackupToolPath();
    // A missing tool path or a failed hand-off write returns false before any process exists.
    if (tool.isEmpty() || !WriteBackupHandOffFor(QStringLiteral("Backup")))
        return false;
    const QStringList arguments = AutomaticBackupArguments(ReadAutomaticBackupSettings(UxPreferencesPath()));
    // The detached path uses a local QProcess only to configure startDetached. It leaves m_process
    // untouched and never emits finished.
    if (detached) {
        QProcess process;
        process.setProgram(tool);
        process.setArguments(arguments);
        process.setProcessEnvironment(WithToolUser(QProcessEnvironment::systemEnvironment()));
        process.setWorkingDirectory(AppFolder);
        process.setStandardInputFile(QProcess::nullDevice());
        process.setStandardOutputFile(QProcess::nullDevice());
        process.setStandardErrorFile(QProcess::nullDevice());
        return process.startDetached();
    }
    // Through checkDaily, start(false) runs only when running() is false, so any earlier m_process
    // has already ended and can be deleted.
    delete m_process;
    m_process = new QProcess(this);
    m_process->setProcessEnvironment(WithToolUser(QProcessEnvironment::systemEnvironment()));
    m_process->setWorkingDirectory(AppFolder);
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setStandardOutputFile(QProcess::nullDevice());
    m_process->setStandardErrorFile(QProcess::nullDevice());
    // A crashed tool is reported as -1 rather than an exit code.
    connect(m_process, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        emit finished(status == QProcess::NormalExit ? code : -1);
    });
    m_process->start(tool, arguments);
    return true;
}
