#pragma once
// "Backup automático": off, every day at a time, or when the program closes,
// with how many backups to keep and after how many days the status line warns.
// The program runs the backup through the tool's command line, as a process of
// its own, so nobody waits for it; the tool reads the same hand-off file the
// menu writes.
#include <QDate>
#include <QObject>
#include <QString>
#include <QTime>

class QProcess;
class QTimer;

struct AutomaticBackupSettings {
    enum class Mode { Off, Daily, OnClose };
    Mode mode = Mode::Off;
    QTime at = QTime(12, 30);
    int keep = 10;
    int warningDays = 2;
};

AutomaticBackupSettings ReadAutomaticBackupSettings(const QString& iniPath);
bool WriteAutomaticBackupSettings(const QString& iniPath, const AutomaticBackupSettings& settings);

// Whether a daily backup is due: the time of day has come and none ran since it.
bool DailyBackupDue(const AutomaticBackupSettings& settings, const QDateTime& now, const QDateTime& lastRun);

// Writes BackupRestore.ini for the action as the menu does; false when it cannot.
bool WriteBackupHandOffFor(const QString& action);

// The tool's arguments for an automatic backup.
QStringList AutomaticBackupArguments(const AutomaticBackupSettings& settings);

class AutomaticBackup : public QObject {
    Q_OBJECT
public:
    explicit AutomaticBackup(QObject* parent = nullptr);
    ~AutomaticBackup() override;

    // Looks whether the daily backup is due and starts it; called by a timer.
    void checkDaily();
    // At the program's end: starts the backup when so chosen, detached.
    void atProgramEnd();
    bool running() const;

signals:
    void finished(int exitCode);

private:
    bool start(bool detached);

    QTimer* m_timer;
    QProcess* m_process = nullptr;
    QDateTime m_lastRun;
};
