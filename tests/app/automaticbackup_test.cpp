// "Backup automático" and the status line's words: when the daily backup is
// due, how the preference is kept and read back (bad values falling back to
// the defaults), and what the office is told about its last verified backup.
#include "app/automaticbackup.h"
#include "app/tfpreferences.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/backupstatus.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QComboBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimeEdit>

class AutomaticBackupTest : public QObject {
    Q_OBJECT
private slots:
    void dailyBackupIsDueOncePerDay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("lastRun");
        QTest::addColumn<bool>("due");
        // Off and OnClose are never due. For Daily, a run is due at or after 02:30 only if the
        // last run was on an earlier day or never happened. At 02:29:59 it is still not due, even
        // though the last run was yesterday.
        const int daily = int(AutomaticBackupSettings::Mode::Daily);
        QTest::newRow("off") << int(AutomaticBackupSettings::Mode::Off) << "2026-12-13T03:00:00" << "" << false;
        QTest::newRow("on close") << int(AutomaticBackupSettings::Mode::OnClose) << "2026-12-13T03:00:00" << "" << false;
        QTest::newRow("before the time") << daily << "2026-12-13T02:29:59" << "2026-12-12T02:30:10" << false;
        QTest::newRow("time came") << daily << "2026-12-13T02:30:00" << "2026-12-12T02:30:10" << true;
        QTest::newRow("opened later that day") << daily << "2026-12-13T17:00:00" << "2026-12-11T02:30:00" << true;
        QTest::newRow("never ran") << daily << "2026-12-13T02:31:00" << "" << true;
        QTest::newRow("already ran today") << daily << "2026-12-13T17:00:00" << "2026-12-13T02:30:30" << false;
    }
    void dailyBackupIsDueOncePerDay()
    {
        QFETCH(int, mode);
        QFETCH(QString, now);
        QFETCH(QString, lastRun);
        QFETCH(bool, due);
        AutomaticBackupSettings settings;
        settings.mode = AutomaticBackupSettings::Mode(mode);
        // Every row shares the 02:30 time.
        settings.at = QTime(2, 30);
        // An empty lastRun string parses to an invalid QDateTime, which stands for a backup that
        // never ran.
        QCOMPARE(DailyBackupDue(settings, QDateTime::fromString(now, Qt::ISODate), QDateTime::fromString(lastRun, Qt::ISODate)),
                 due);
    }

    void statusLineWords_data()
    {
        QTest::addColumn<QString>("last");
        QTest::addColumn<int>("warningDays");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("text");
        // "now" is fixed at 13/12/2026 15:00. 11/12 17:00 is 1 day 22 hours earlier, under the
        // 2-day limit. 10/12 09:00 is 3 days 6 hours earlier: a warning with a limit of 2, but
        // none with a limit of 5.
        QTest::newRow("never") << "" << 2 << true << "nunca teve um backup verificado";
        QTest::newRow("this morning") << "2026-12-13T08:05:00" << 2 << false << "Último backup verificado: 13/12/2026 08:05";
        QTest::newRow("just under the limit") << "2026-12-11T17:00:00" << 2 << false << "11/12/2026 17:00";
        QTest::newRow("over the limit") << "2026-12-10T09:00:00" << 2 << true << "(há 3 dias). Faça um backup!";
        QTest::newRow("a longer limit") << "2026-12-10T09:00:00" << 5 << false << "10/12/2026 09:00";
    }
    void statusLineWords()
    {
        QFETCH(QString, last);
        QFETCH(int, warningDays);
        QFETCH(bool, warning);
        QFETCH(QString, text);
        const BackupStatus status = DescribeBackupStatus(QDateTime::fromString(last, Qt::ISODate),
                                                         QDateTime::fromString("2026-12-13T15:00:00", Qt::ISODate), warningDays);
        QCOMPARE(status.warning, warning);
        // Only part of the text is checked for each row, so the test does not fix the full
        // wording.
        QVERIFY2(status.text.contains(text), qPrintable(status.text));
    }

    void preferenceIsKeptAndReadBack()
    {
        TempDatabase database;
        RecordingMessages messages;
        const QString path = UxPreferencesPath();
        // Defaults when nothing or nonsense was written.
        IniWriteString(path, "Backup Automático", "Horario", "25:99");
        IniWriteString(path, "Backup Automático", "Manter", "muitos");
        const AutomaticBackupSettings defaults = ReadAutomaticBackupSettings(path);
        QCOMPARE(int(defaults.mode), int(AutomaticBackupSettings::Mode::Off));
        QCOMPARE(defaults.keep, 10);
        QCOMPARE(defaults.warningDays, 2);

        TfPreferences window;
        window.show();
        // Index 0 is Off and keeps the time edit disabled. Index 1 enables it and, once applied,
        // reads back as Daily.
        QCOMPARE(window.cbBackupAutomatico->currentIndex(), 0);
        QVERIFY(!window.edHorarioBackup->isEnabled());
        window.cbBackupAutomatico->setCurrentIndex(1);
        QVERIFY(window.edHorarioBackup->isEnabled());
        window.edHorarioBackup->setTime(QTime(3, 45));
        window.edBackupsMantidos->setValue(7);
        window.edAvisoBackupDias->setValue(4);
        // Applying writes to the same preferences file read below, and must raise no message box.
        QTest::mouseClick(window.btnAplicar, Qt::LeftButton);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));

        const AutomaticBackupSettings kept = ReadAutomaticBackupSettings(path);
        QCOMPARE(int(kept.mode), int(AutomaticBackupSettings::Mode::Daily));
        QCOMPARE(kept.at, QTime(3, 45));
        QCOMPARE(kept.keep, 7);
        QCOMPARE(kept.warningDays, 4);
        // The daily run passes the kept count to the backup arguments: 7 here.
        QCOMPARE(AutomaticBackupArguments(kept), QStringList({"--backup", "--keep", "7"}));
    }
};

QUELVO_TEST(AutomaticBackupTest)
#include "automaticbackup_test.moc"
