// The preference window, the welcome window across a restart, the text
// windows with their rich text files and built-in texts, and the
// Backup/Restore window's hand-off file.
#include "app/actionwindows.h"
#include "app/programwindows.h"
#include "app/tfbackuprestore.h"
#include "app/tfhistoricoversoes.h"
#include "app/tfinformacoes.h"
#include "app/tfmain.h"
#include "app/tfpreferences.h"
#include "app/tfwelcome.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/rtftext.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

namespace {

// An unreadable or missing file gives an empty array, so it compares equal to an empty file.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed QVERIFY returns only from this helper; the calling test goes on.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class InstantLogin : public QDialog {
protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        CurrentProfile = QStringLiteral("Gestor");
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// Only a visible top-level widget named "fWelcome" counts, so a hidden one that still exists reads
// as closed.
QWidget* OpenWelcome()
{
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window->objectName() == u"fWelcome" && window->isVisible())
            return window;
    return nullptr;
}

} // namespace

class ShellWindowsTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before each test, so a login made in one test does not carry over to the next.
    void init() { CurrentProfile.clear(); }

    void freshPreferencesOpenWithDefaultsAndApplyReportDateThree()
    {
        TempDatabase database;
        RecordingMessages messages;
        TfPreferences window;
        window.show();
        QVERIFY(window.rbLeftTop->isChecked());
        for (QRadioButton* option : {window.rbSemData, window.rbDataSistema, window.rbSolicitarData})
            QVERIFY(!option->isChecked());
        QVERIFY(window.cbHotTrack->isChecked());
        QCOMPARE(window.cbEditFont->currentText(), QString("MS Sans Serif"));
        QCOMPARE(window.EditColorValue(), -16777192);
        QCOMPARE(window.edSiteDesenvolvedor->text(), QString("www.quelvo.com.br"));
        QVERIFY(!window.cbDesabilitarAcesso->isChecked());

        // No report-date option is checked, and Aplicar writes "3" for that case; only
        // "Desabilitar Acesso" is changed by hand.
        window.cbDesabilitarAcesso->setChecked(true);
        QTest::mouseClick(window.btnAplicar, Qt::LeftButton);
        const QString path = UxPreferencesPath();
        QCOMPARE(IniReadString(path, "Interface", "Report Date", "?"), QString("3"));
        QCOMPARE(IniReadString(path, "Interface", "Window Position", "?"), QString("LeftTop"));
        QCOMPARE(IniReadString(path, "Interface", "Edit Color", "?"), QString("-16777192"));
        QCOMPARE(IniReadString(path, "Interface", "Edit Font", "?"), QString("MS Sans Serif"));
        QCOMPARE(IniReadString(path, "Interface", "Hot Track", "?"), QString("1"));
        QCOMPARE(IniReadString(path, "Internet", "Desabilitar Acesso", "?"), QString("S"));
        QVERIFY(messages.texts.isEmpty());

        // The holder reads its key again on every call.
        IniWriteString(path, "Interface", "Window Position", "Top");
        // After the file is edited behind the window, both the getter and the field it fills show
        // the new value.
        QCOMPARE(window.uz_GetWindowPosition(), QString("Top"));
        QCOMPARE(window.uz_WindowPosition, QString("Top"));
    }

    void defaultsActOnTheActiveTabOnly_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("Interface") << "Interface";
        QTest::newRow("Operacional") << "Operacional";
    }
    // Runs once with each tab active when "Padrão" is clicked, to show that the defaults reset
    // only the fields of that tab.
    void defaultsActOnTheActiveTabOnly()
    {
        QFETCH(QString, tab);
        TempDatabase database;
        RecordingMessages messages;
        const QString path = UxPreferencesPath();
        // Every key gets a value other than its default, so each reset field can be told from a
        // kept one.
        IniWriteString(path, "Interface", "Window Position", "Top");
        IniWriteString(path, "Interface", "Report Date", "2");
        IniWriteString(path, "Interface", "Work Folder", "/srv/consultorio/trabalho/");
        IniWriteString(path, "Interface", "Hot Track", "0");
        IniWriteString(path, "Interface", "Edit Color", "255");
        IniWriteString(path, "Internet", "Site Desenvolvedor", "exemplo.local");
        IniWriteString(path, "Internet", "Desabilitar Acesso", "s");
        // WorkFolder is a global that Aplicar changes; it is saved here and put back at the end
        // for the tests after this one.
        const QString workFolder = WorkFolder;

        TfPreferences window;
        window.show();
        QVERIFY(window.rbTop->isChecked());
        QVERIFY(window.rbSolicitarData->isChecked());
        QCOMPARE(window.u_DesabilitarAcesso, QString("S"));   // kept in upper case
        // Taken before "Padrão" to prove the click writes nothing.
        const QByteArray before = FileBytes(path);
        window.pcPreferences->setCurrentWidget(tab == u"Interface" ? window.tsInterface : window.tsOperacional);
        QTest::mouseClick(window.btnPadrao, Qt::LeftButton);

        const bool interface = tab == u"Interface";
        QCOMPARE(window.rbLeftTop->isChecked(), interface);
        QCOMPARE(window.rbDataSistema->isChecked(), interface);
        QCOMPARE(window.edWorkFolder->text(), interface ? AppFolder + "Work/" : QString("/srv/consultorio/trabalho/"));
        QCOMPARE(window.edDownloadFolder->text(), interface ? AppFolder + "Temp/" : TempFolder);
        QCOMPARE(window.cbHotTrack->isChecked(), interface);
        QCOMPARE(window.EditColorValue(), interface ? -16777192 : 255);
        // The Internet keys live on the Operacional tab: resetting Interface keeps
        // "exemplo.local", resetting Operacional brings back the default site and unticks the box.
        QCOMPARE(window.edSiteDesenvolvedor->text(), interface ? QString("exemplo.local") : QString("www.quelvo.com.br"));
        QCOMPARE(window.cbDesabilitarAcesso->isChecked(), interface);
        // Nothing is written and the program's folders stay until "Aplicar".
        QCOMPARE(FileBytes(path), before);
        QCOMPARE(WorkFolder, workFolder);

        QTest::mouseClick(window.btnAplicar, Qt::LeftButton);
        // The report date follows the checked option: Interface defaults check rbDataSistema and
        // Aplicar writes "1"; on Operacional rbSolicitarData stays checked and "2" stays. With
        // none checked, the first test shows "3".
        QCOMPARE(IniReadString(path, "Interface", "Report Date", "?"), interface ? QString("1") : QString("2"));
        // Only Aplicar moves the global WorkFolder, and only when the Interface defaults replaced
        // the box.
        QCOMPARE(WorkFolder, interface ? AppFolder + "Work/" : QString("/srv/consultorio/trabalho/"));
        QCOMPARE(IniReadString(path, "Internet", "Desabilitar Acesso", "?"), interface ? QString("S") : QString("N"));
        QVERIFY(messages.texts.isEmpty());
        WorkFolder = workFolder;
    }

    void aChosenFolderReplacesTheBoxAndACancelledOneKeepsIt()
    {
        TempDatabase database;
        // The folder dialog is a replaceable hook; the guard puts the saved one back even when a
        // check fails.
        const auto saved = TfzPreferences::ChooseFolder();
        auto restore = qScopeGuard([&] { TfzPreferences::ChooseFolder() = saved; });
        QString answer = "/dados/backup";
        QString title;
        TfzPreferences::ChooseFolder() = [&](QWidget*, const QString& caption, const QString&) {
            title = caption;
            return answer;
        };
        TfPreferences window;
        window.show();
        auto* button = window.findChild<QAbstractButton*>("btnBackupFolder");
        QVERIFY(button);
        button->click();
        QCOMPARE(title, QString("Selecione a pasta"));
        // The chosen "/dados/backup" gets a trailing slash.
        QCOMPARE(window.edBackupFolder->text(), QString("/dados/backup/"));
        // An empty answer stands for a cancelled dialog, and the box keeps its last value.
        answer.clear();
        button->click();
        QCOMPARE(window.edBackupFolder->text(), QString("/dados/backup/"));
    }

    void welcomeKeySurvivesARestart()
    {
        TempDatabase database;
        RecordingMessages messages;
        RegisterProgramWindows();
        RegisterActionWindow("acLogin", [] { return new InstantLogin; });
        // Only "acLogin" is undone; the program windows stay registered.
        auto unregister = qScopeGuard([] { UnregisterActionWindow("acLogin"); });
        {
            TfMain main;
            main.show();
            // The welcome window takes the focus from the frame as soon as the frame is active.
            QTRY_VERIFY(OpenWelcome());
            auto* welcome = qobject_cast<TfWelcome*>(OpenWelcome());
            QVERIFY(welcome);
            QCOMPARE(welcome->windowTitle(), QString("Bem-vindo ao Quelvo 2016"));
            QCOMPARE(welcome->size(), QSize(580, 480));
            QVERIFY(welcome->cbExibir->isChecked());
            // Unticking writes "N" at once, before the welcome or the main window closes.
            welcome->cbExibir->click();
            QCOMPARE(IniReadString(UxPreferencesPath(), "Interface", "Welcome", "?"), QString("N"));
            main.close();
        }
        // Waits for the welcome to go away with the main window, so the second start cannot find
        // the old one.
        QTRY_VERIFY(!OpenWelcome());
        // Cleared so the second main window goes through the login again.
        CurrentProfile.clear();
        {
            TfMain main;
            main.show();
            QVERIFY(QTest::qWaitForWindowActive(&main));
            // A short wait gives the welcome time to appear if it would, so the check after it
            // means something.
            QTest::qWait(50);
            QVERIFY(!OpenWelcome());
            // The action still opens it, with the box unticked.
            main.action("acWelcome")->trigger();
            auto* welcome = qobject_cast<TfWelcome*>(OpenWelcome());
            QVERIFY(welcome);
            QVERIFY(!welcome->cbExibir->isChecked());
            main.close();
        }
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
    }

    void richTextIsReadWithItsFormatting_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("html");
        // Groups set bold or italic for their content only, and a hex escape becomes one
        // character.
        QTest::newRow("bold and italic") << QByteArray("{\\rtf1\\ansi {\\b Negrito} e {\\i it\\'e1lico}\\par}")
                                         << "<p><b>Negrito</b> e <i>itálico</i></p>\n";
        // Font and colour tables and \* destinations hold no text and produce none.
        QTest::newRow("tables hidden") << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red0\\green0\\blue0;}"
                                                     "{\\*\\generator Editor 1.0;}\\pard Texto\\par}")
                                       << "<p>Texto</p>\n";
        QTest::newRow("unicode with fallback") << QByteArray("{\\rtf1\\uc1 a\\u231?\\u227?o\\par}")
                                               << "<p>ação</p>\n";
        // \b0 ends bold inside the group; \par closes a paragraph and \line becomes a break inside
        // one.
        QTest::newRow("bold switched off") << QByteArray("{\\rtf1 \\b A\\b0 B\\par\\pard C\\line D}")
                                           << "<p><b>A</b>B</p>\n<p>C<br>D</p>\n";
        // The shipped texts are in Windows-1252: these bytes are not Latin-1 characters.
        QTest::newRow("code page beyond Latin-1")
            << QByteArray("{\\rtf1 \\'95 a \\'96 b \\'97 c \\'93d\\'94 \\'91e\\'92 \\'80 \\'85\\par}")
            << QString::fromUtf8("<p>• a – b — c “d” ‘e’ € …</p>\n");
        // Escaped braces are kept as text, and angle brackets come out as HTML entities.
        QTest::newRow("escaped braces") << QByteArray("{\\rtf1 x \\{y\\} <z>\\par}") << "<p>x {y} &lt;z&gt;</p>\n";
        // Input without an RTF header gives an empty string, not plain text.
        QTest::newRow("not rich text") << QByteArray("texto simples") << QString();
    }
    void richTextIsReadWithItsFormatting()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, html);
        QCOMPARE(RtfToHtml(rtf), html);
    }

    void textWindowsLoadTheirFilesOrKeepTheBuiltInTexts()
    {
        TempDatabase database;
        QTemporaryDir current, exe;
        // The current folder and ExeFolder are globals; the guard restores both even when a check
        // fails.
        const QString savedCurrent = QDir::currentPath(), savedExe = ExeFolder;
        auto restore = qScopeGuard([&] {
            QDir::setCurrent(savedCurrent);
            ExeFolder = savedExe;
        });
        QDir::setCurrent(current.path());
        ExeFolder = exe.path() + "/";
        {
            // Neither folder holds a file yet: the information window shows its placeholder and
            // the history window its built-in texts.
            TfInformacoes none;
            QCOMPARE(none.texts[0]->toPlainText(), QString("Sem texto disponível..."));
            TfHistoricoVersoes history;
            QVERIFY(history.texts[0]->toPlainText().contains("16.1.0.0"));
            QVERIFY(history.texts[1]->toPlainText().contains("Notas de Versão"));
            QVERIFY(history.texts[0]->toPlainText().contains(QChar(0x2022)));   // its bullets
        }
        // Every shipped text reads without a control character where a bullet or dash was written.
        for (const char* name : {"historico_versoes.rtf", "leiame.rtf", "licenca.rtf", "notas_versoes.rtf"}) {
            const QString html = RtfFileToHtml(PrivateServer::SourceDir() + "/resources/texts/" + name);
            QVERIFY2(!html.isEmpty(), name);
            for (QChar c : html)
                QVERIFY2(c.unicode() < 0x80 || c.unicode() > 0x9F, name);
        }
        // Beside the executable only: the information window finds it, the history window does not.
        WriteFile(ExeFolder + "leiame.rtf", "{\\rtf1 {\\b Leia-me} do consult\\'f3rio\\par}");
        WriteFile(ExeFolder + "historico_versoes.rtf", "{\\rtf1 Outro hist\\'f3rico\\par}");
        // The licence sits in the current folder, not beside the executable, and the information
        // window reads it from there.
        WriteFile(current.filePath("licenca.rtf"), "{\\rtf1 Licen\\'e7a local\\par}");
        TfInformacoes information;
        QCOMPARE(information.texts[0]->toPlainText().trimmed(), QString("Leia-me do consultório"));
        // Bold survives as font-weight 700 in the text box's HTML.
        QVERIFY(information.texts[0]->toHtml().contains("font-weight:700"));
        QCOMPARE(information.texts[1]->toPlainText().trimmed(), QString("Licença local"));
        QCOMPARE(information.pcInformacoes->currentIndex(), 0);
        TfHistoricoVersoes history;
        // The history window ignores the file beside the executable and keeps its built-in text.
        QVERIFY(!history.texts[0]->toPlainText().contains("Outro"));

        // Printing: the tab's title with the folder's name cut at its first dot.
        QDir(current.path()).mkdir("Bin.antigo");
        // The folder "Bin.antigo" cut at its first dot gives "Bin" in the title.
        QDir::setCurrent(current.filePath("Bin.antigo"));
        QStringList printed;
        const auto savedPrint = TfzInformacoes::PrintLines();
        auto restorePrint = qScopeGuard([&] { TfzInformacoes::PrintLines() = savedPrint; });
        // The printer is a replaceable hook; the lines are the title, a blank line, then the text.
        TfzInformacoes::PrintLines() = [&](const QStringList& lines) { printed = lines; };
        information.btnImprimirClick();
        QCOMPARE(printed.value(0), QString("Informações Gerais - Bin"));
        QCOMPARE(printed.value(1), QString());
        QCOMPARE(printed.value(2).trimmed(), QString("Leia-me do consultório"));
        RecordingMessages messages;
        // A printer error thrown by the hook is caught by the click and shown as a message, not
        // passed on.
        TfzInformacoes::PrintLines() = [](const QStringList&) { throw TfzInformacoes::PrinterError("io"); };
        information.pcInformacoes->setCurrentIndex(1);
        // The title follows the current tab: index 1 gives the licence title.
        QCOMPARE(information.PrintTitle(), QString("Termos de Licenciamento - Bin"));
        information.btnImprimirClick();
        QCOMPARE(messages.texts, QStringList{"Erro durante a impressão"});
    }

    void executeWritesTheHandOffAndStartsTheTool_data()
    {
        QTest::addColumn<QString>("existing");          // BackupRestore.ini before
        QTest::addColumn<QString>("connectionDatabase");
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QStringList>("expected");      // the eight values after the program's own
        QTest::newRow("first use") << QString() << QString("Database/QUELVO.FDB") << false
                                   << QStringList{"Backup", "Database/QUELVO.FDB", "{Backup}", "{Backup}", ""};
        // A blank database in the connection falls back to QUELVO.FDB under DatabaseFolder; the
        // placeholders are replaced before comparing.
        QTest::newRow("blank database") << QString() << QString(" ") << false
                                        << QStringList{"Backup", "{Database}QUELVO.FDB", "{Backup}", "{Backup}", ""};
        // A file that already exists keeps its folders and restore database, while Action and
        // DatabaseBackup follow the window.
        QTest::newRow("restore") << QString("[Backup Restore]\nFolderBackup=/b/\nFolderRestore=/r/\nDatabaseRestore=/d/X.FDB\n")
                                 << QString("/dados/QUELVO.FDB") << true
                                 << QStringList{"Restore", "/dados/QUELVO.FDB", "/b/", "/r/", "/d/X.FDB"};
    }
    void executeWritesTheHandOffAndStartsTheTool()
    {
        QFETCH(QString, existing);
        QFETCH(QString, connectionDatabase);
        QFETCH(bool, restore);
        QFETCH(QStringList, expected);
        TempDatabase database;
        RecordingMessages messages;
        // Sets the connection's Database, which becomes DatabaseBackup.
        database.writeIni({{"Database", connectionDatabase}});
        const QString iniPath = AppFolder + "BackupRestore.ini";
        if (!existing.isEmpty())
            WriteFile(iniPath, existing.toUtf8());
        // Global VendorLib, written unchanged as the first key of a new file.
        VendorLib = "libfbclient.so.2";
        QStringList started;
        const auto saved = TfBackupRestore::StartTool();
        auto restoreStart = qScopeGuard([&] { TfBackupRestore::StartTool() = saved; });
        // Records the program and folder it was given and reports a start, so no real process
        // runs.
        TfBackupRestore::StartTool() = [&](const QString& program, const QString& folder) {
            started << program << folder;
            return true;
        };
        // Both this test and the failing one place a tool file in AppFolder before Executar; its
        // path is what reaches StartTool.
        WriteFile(AppFolder + "BackupRestore", "#!/bin/sh\n");

        TfBackupRestore window;
        window.show();
        // The memo shows exactly the lines of Lines(), one per line.
        QCOMPARE(window.mmTexto->toPlainText().split('\n'), TfBackupRestore::Lines());
        QCOMPARE(TfBackupRestore::Lines().value(3),
                 QString("\"Quelvo 2016 BackupRestore\" disponibilizado na área de trabalho"));
        QVERIFY(window.rbBackup->isChecked());
        if (restore)
            window.rbRestore->click();
        QTest::mouseClick(window.btnExecutar, Qt::LeftButton);

        for (QString& value : expected)
            value.replace("{Backup}", BackupFolder).replace("{Database}", DatabaseFolder);
        IniFile file(iniPath);
        QCOMPARE(file.load(), IniFile::LoadResult::Loaded);
        QStringList keys;
        for (const QString& line : file.lines())
            if (line.contains('='))
                keys << line.section('=', 0, 0);
        // Key order is checked only for a new file; an existing one keeps its own lines.
        if (existing.isEmpty())
            QCOMPARE(keys, QStringList({"VendorLib", "Action", "Application", "ProductName", "DatabaseBackup",
                                        "FolderBackup", "FolderRestore", "DatabaseRestore"}));
        const auto value = [&](const char* key) { return IniReadString(iniPath, "Backup Restore", key, "?"); };
        QCOMPARE(value("VendorLib"), QString("libfbclient.so.2"));
        QCOMPARE(value("Application"), QCoreApplication::applicationFilePath());
        QCOMPARE(value("ProductName"), QString("Quelvo 2016"));
        QCOMPARE(QStringList({value("Action"), value("DatabaseBackup"), value("FolderBackup"), value("FolderRestore"),
                              value("DatabaseRestore")}),
                 expected);
        // The tool is started from its path with AppFolder as its folder.
        QCOMPARE(started, QStringList({AppFolder + "BackupRestore", AppFolder}));
        QVERIFY(window.isVisible());   // the window stays open
        QVERIFY(messages.texts.isEmpty());
    }

    void aToolThatDoesNotStartOrAnUnwritableFileIsReported()
    {
        TempDatabase database;
        RecordingMessages messages;
        WriteFile(AppFolder + "BackupRestore", "#!/bin/sh\n");
        const auto saved = TfBackupRestore::StartTool();
        auto restoreStart = qScopeGuard([&] { TfBackupRestore::StartTool() = saved; });
        TfBackupRestore::StartTool() = [](const QString&, const QString&) { return false; };
        TfBackupRestore window;
        // Called directly without showing the window; the failed start is reported with the tool's
        // full path.
        window.btnExecutarClick();
        QCOMPARE(messages.texts,
                 QStringList{QString("Não foi possível iniciar a ferramenta \"%1\"!").arg(AppFolder + "BackupRestore")});
        messages.clear();
        // A folder where the file should be: it cannot be written.
        QFile::remove(AppFolder + "BackupRestore.ini");
        // A folder in place of the file makes the write fail.
        QDir().mkpath(AppFolder + "BackupRestore.ini");
        bool startedAnyway = false;
        TfBackupRestore::StartTool() = [&](const QString&, const QString&) { return startedAnyway = true; };
        window.btnExecutarClick();
        QCOMPARE(messages.texts,
                 QStringList{QString("Não foi possível gravar o arquivo \"%1\"!").arg(AppFolder + "BackupRestore.ini")});
        // The start hook never ran, so a failed write stops Executar before the tool starts.
        QVERIFY(!startedAnyway);
    }
};

QUELVO_TEST(ShellWindowsTest)
#include "shellwindows_test.moc"
