// Start-up folders and settings files, run against a temporary base folder.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/productinfo.h"
#include "core/startupfolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Creates any missing parent folders first, so rows can plant files in folders the code under test
// has not made yet, such as the Help folder.
void writeText(const QString& path, const QByteArray& text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
}

// A missing file reads as an empty array, with no marker.
QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Each test gets a fresh base folder and executable folder under one temporary root. It then calls
// start, which fills the global folder paths the checks read afterwards.
class StartupFoldersTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_base;   // current directory of the run
    QString m_exe;    // executable's folder (anydac.ini)

    // A test must call this before reading the global folders or the settings-file paths, since
    // those are set from the two folders passed here.
    void start() { PrepareFolders(m_base, m_exe); }

private slots:
    // Runs before each test. It wipes the shared temporary root and rebuilds it, so no folder or
    // settings file carries over between tests. The base folder's name carries an accent, so paths
    // outside ASCII are exercised.
    void init()
    {
        QVERIFY(m_root.isValid());
        QDir(m_root.path()).removeRecursively();
        QDir().mkpath(m_root.path());
        m_base = m_root.filePath("Clínica");
        m_exe = m_root.filePath("bin");
        QDir().mkpath(m_base);
        QDir().mkpath(m_exe);
    }

    void binRule_data()
    {
        QTest::addColumn<QString>("appFolder");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("database");
        QTest::newRow("Bin folder") << "/opt/Prog/Bin/" << "/opt/Prog/Backup/" << "/opt/Prog/Database/";
        // The text Bin is matched anywhere, not as a whole folder name, so /Binarios/ becomes
        // /Backuparios/ and /Databasearios/.
        QTest::newRow("Bin as a prefix") << "/Binarios/" << "/Backuparios/" << "/Databasearios/";
        // Only the first Bin is replaced; the second stays.
        QTest::newRow("first occurrence only")
            << "/a/Bin/b/Bin/" << "/a/Backup/b/Bin/" << "/a/Database/b/Bin/";
        // Matching is case-sensitive. A folder with no Bin gets Backup and Database made inside
        // it.
        QTest::newRow("letter case matters") << "/opt/bin/" << "/opt/bin/Backup/" << "/opt/bin/Database/";
        QTest::newRow("no Bin") << "/home/ana/" << "/home/ana/Backup/" << "/home/ana/Database/";
    }

    void binRule()
    {
        QFETCH(QString, appFolder);
        QFETCH(QString, backup);
        QFETCH(QString, database);
        const BaseFolders folders = DeriveBaseFolders(appFolder);
        QCOMPARE(folders.backup, backup);
        QCOMPARE(folders.database, database);
    }

    void createsFoldersBesideAndInsideBin()
    {
        // The base is a folder named Bin, so Backup and Database are made beside it under Prog,
        // while the working folders are made inside it.
        m_base = m_root.filePath("Prog/Bin");
        QDir().mkpath(m_base);
        start();

        QCOMPARE(AppFolder, m_base + '/');
        QCOMPARE(ExeFolder, m_exe + '/');
        QCOMPARE(BackupFolder, m_root.filePath("Prog/Backup/"));
        QCOMPARE(DatabaseFolder, m_root.filePath("Prog/Database/"));
        for (const QString& folder : {BackupFolder, DatabaseFolder})
            QVERIFY2(QFileInfo(folder).isDir(), qPrintable(folder));
        // Each working folder is made inside the base folder.
        for (const char* name : {"Help", "Perfis", "Reports", "Temp", "Work", "Workspace"})
            QVERIFY2(QFileInfo(m_base + '/' + name).isDir(), name);
        QCOMPARE(HelpFolder, AppFolder + "Help/");
        QCOMPARE(ProfilesFolder, AppFolder + "Perfis/");
        QCOMPARE(WorkspaceFolder, AppFolder + "Workspace/");
    }

    void uncreatableFolderPassedOver()
    {
        // A plain file named Temp blocks that folder. Workspace must still be created, so one
        // failure does not stop the rest.
        writeText(m_base + "/Temp", "a file where a folder should be");
        start();
        QVERIFY(QFileInfo(m_base + "/Workspace").isDir());
    }

    void folderKeysWrittenOnceAndKeptAfterwards()
    {
        start();
        const QString ux = UxPreferencesPath();
        QCOMPARE(ux, m_base + "/uxPreferences.ini");
        // A first start writes the three folder keys into the interface settings file.
        QCOMPARE(IniReadString(ux, "Interface", "Work Folder", "?"), WorkFolder);
        QCOMPARE(IniReadString(ux, "Interface", "Backup Folder", "?"), BackupFolder);
        QCOMPARE(IniReadString(ux, "Interface", "Download Folder", "?"), TempFolder);

        // The work folder key is changed and a reset is run. The file's bytes are then kept as the
        // settled state.
        QVERIFY(IniWriteString(ux, "Interface", "Work Folder", "/home/ana/Documentos/"));
        ResetSettingsOnNewVersion();
        const QByteArray settled = readText(ux);
        // A second start and reset must leave those bytes alone: folder keys already present are
        // not written again, and a reset in the same version does not touch them.
        start();
        ResetSettingsOnNewVersion();
        QCOMPARE(readText(ux), settled);
        // The global work folder still points into the base folder; the changed value in the file
        // does not set it.
        QCOMPARE(WorkFolder, AppFolder + "Work/");
    }

    void reportsFolderFromAnyDac()
    {
        // Blanks around the anydac.ini value are trimmed and a trailing slash is added.
        writeText(m_exe + "/anydac.ini", "[Firebird]\nReports= /srv/modelos \n");
        start();
        QCOMPARE(ReportsFolder, QString("/srv/modelos/"));
    }

    void settingsResetOncePerVersion_data()
    {
        QTest::addColumn<QByteArray>("uxBefore");  // null: no file
        QTest::addColumn<bool>("resets");
        QTest::newRow("first run") << QByteArray() << true;
        QTest::newRow("older version") << QByteArray("[Interface]\nProductVersion=3.9\n") << true;
        // Lowercase section and key names still match, so this row counts as the current version.
        QTest::newRow("same version") << QByteArray("[interface]\nproductversion=4.0\n") << false;
    }

    void settingsResetOncePerVersion()
    {
        QFETCH(QByteArray, uxBefore);
        QFETCH(bool, resets);
        // The rows take the program version to be 4.0; the same-version row depends on it.
        QCOMPARE(ProductInfo.ProductVersion, QString("4.0"));
        start();
        if (!uxBefore.isNull())
            writeText(UxPreferencesPath(), uxBefore);
        // Planted: a form-state settings file, and three profile files: two .txt layouts whose
        // names differ in letter case, and one .ini.
        writeText(RzPreferencesPath(), "[fCadastrarPacienteFormState]\nTop=10\n");
        for (const char* name : {"grdPaciente.txt", "GRDAGENDA.TXT", "notas.ini"})
            writeText(ProfilesFolder + name, "80;120\n");

        ResetSettingsOnNewVersion();

        // A reset deletes the form-state file and both .txt files, whatever their letter case, but
        // keeps notas.ini. Without a reset all three stay.
        QCOMPARE(QFile::exists(RzPreferencesPath()), !resets);
        QCOMPARE(QDir(ProfilesFolder).entryList(QDir::Files).size(), resets ? 1 : 3);
        QVERIFY(QFile::exists(ProfilesFolder + "notas.ini"));
        // Either way, the current version ends up recorded.
        QCOMPARE(IniReadString(UxPreferencesPath(), "Interface", "ProductVersion", "?"), "4.0");

        // A second reset in the same version must leave a newly written form-state file alone, so
        // the reset happens once per version.
        writeText(RzPreferencesPath(), "[x]\n");
        ResetSettingsOnNewVersion();
        QVERIFY(QFile::exists(RzPreferencesPath()));
    }

    void helpCopyBySize_data()
    {
        QTest::addColumn<QByteArray>("source");  // null: not in the source folder
        QTest::addColumn<QByteArray>("local");   // null: not in the Help folder
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("missing locally") << QByteArray("novo") << QByteArray() << QByteArray("novo");
        QTest::newRow("other size") << QByteArray("versao nova") << QByteArray("velha") << QByteArray("versao nova");
        // Files are compared by size only: equal sizes keep the local copy, though its bytes
        // differ.
        QTest::newRow("same size kept") << QByteArray("AAAA") << QByteArray("BBBB") << QByteArray("BBBB");
        // With no source files, the local ones are left untouched.
        QTest::newRow("no source") << QByteArray() << QByteArray("local") << QByteArray("local");
    }

    void helpCopyBySize()
    {
        QFETCH(QByteArray, source);
        QFETCH(QByteArray, local);
        QFETCH(QByteArray, expected);
        const QString sourceFolder = m_root.filePath("servidor/ajuda");
        QDir().mkpath(sourceFolder);
        // The Help key of anydac.ini names the source folder for the copy.
        writeText(m_exe + "/anydac.ini", "[Firebird]\nHelp=" + sourceFolder.toUtf8() + "\n");
        for (const char* name : {"quelvo.chm", "quelvo.pdf"}) {
            if (!source.isNull())
                writeText(sourceFolder + '/' + name, source);
            if (!local.isNull())
                writeText(m_base + "/Help/" + name, local);
        }

        start();

        for (const char* name : {"quelvo.chm", "quelvo.pdf"})
            QCOMPARE(readText(m_base + "/Help/" + name), expected);
        // HelpFolder becomes the source folder with a trailing slash.
        QCOMPARE(HelpFolder, sourceFolder + '/');
        QCOMPARE(QDir(m_base + "/Help").entryList(QDir::Files).size(), 2);  // no partial copies left
    }

    void helpPaths_data()
    {
        QTest::addColumn<QByteArray>("clienteIni");  // null: no cliente.ini
        QTest::addColumn<QByteArray>("anyDacHelpDir");
        QTest::addColumn<QString>("helpFile");        // "~/" stands for AppFolder
        QTest::newRow("cliente.ini HelpDir")
            << QByteArray("[CurrentVersion]\nHelpDir=/srv/ajuda\n") << QByteArray("/outra") << "/srv/ajuda/quelvo.chm";
        // A cliente.ini without HelpDir gives a bare file name, and the anydac.ini value is not
        // used in its place.
        QTest::newRow("cliente.ini without HelpDir")
            << QByteArray("[CurrentVersion]\n") << QByteArray("/outra") << "quelvo.chm";
        // Without cliente.ini, the anydac.ini HelpDir is used, and its trailing slash is not
        // doubled.
        QTest::newRow("anydac HelpDir") << QByteArray() << QByteArray("/srv/manual/") << "/srv/manual/quelvo.chm";
        // A blank HelpDir counts as none, and the Help folder under AppFolder is used.
        QTest::newRow("neither") << QByteArray() << QByteArray(" ") << "~/Help/quelvo.chm";
    }

    void helpPaths()
    {
        QFETCH(QByteArray, clienteIni);
        QFETCH(QByteArray, anyDacHelpDir);
        QFETCH(QString, helpFile);
        writeText(m_exe + "/anydac.ini", "[Firebird]\nHelpDir=" + anyDacHelpDir + "\n");
        start();
        // cliente.ini is written after start, since AppFolder is only known then.
        if (!clienteIni.isNull())
            writeText(AppFolder + "cliente.ini", clienteIni);

        ResolveHelpPaths();

        helpFile.replace("~/", AppFolder);
        QCOMPARE(HelpFile, helpFile);
        // The manual path is the help path with its last three characters replaced by pdf.
        QCOMPARE(ManualFile, helpFile.chopped(3) + "pdf");
    }
};

#include "testregistry.h"
QUELVO_TEST(StartupFoldersTest)
#include "startupfolders_test.moc"
