// Path and file helpers: trailing separators, sizes, hour texts and removal.
#include "core/fileoperations.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes size bytes of 'x' to path. A failed open is recorded as a test failure and nothing is
// written.
void makeFile(const QString& path, int size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
}

} // namespace

class FileHelpersTest : public QObject {
    Q_OBJECT

private slots:
    void texts_data()
    {
        QTest::addColumn<QString>("function");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // WithBackslash trims blanks and adds a trailing '/' only when one is missing. A text of
        // only blanks becomes empty rather than "/".
        QTest::newRow("separator added") << "WithBackslash" << " /home/ana " << "/home/ana/";
        QTest::newRow("separator kept") << "WithBackslash" << "/home/ana/" << "/home/ana/";
        QTest::newRow("empty stays empty") << "WithBackslash" << "   " << "";
        // FormatHourText inserts a colon only into four characters without one, so "830" is
        // returned untouched.
        QTest::newRow("HHMM") << "FormatHourText" << "0830" << "08:30";
        QTest::newRow("already formatted") << "FormatHourText" << "08:30" << "08:30";
        QTest::newRow("three characters") << "FormatHourText" << "830" << "830";
        QTest::newRow("empty hour") << "FormatHourText" << "" << "";
    }

    void texts()
    {
        QFETCH(QString, function);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        QCOMPARE(function == "WithBackslash" ? WithBackslash(input) : FormatHourText(input), expected);
    }

    void fileSize()
    {
        QTemporaryDir dir;
        makeFile(dir.filePath("a.chm"), 1234);
        // FileSizeOf gives the size in bytes, and -1 for both a missing path and a folder.
        QCOMPARE(FileSizeOf(dir.filePath("a.chm")), 1234);
        QCOMPARE(FileSizeOf(dir.filePath("nada.chm")), -1);
        QCOMPARE(FileSizeOf(dir.path()), -1);
    }

    void removeFilesByMask()
    {
        QTemporaryDir dir;
        const QString perfis = dir.filePath("Perfis");
        QDir().mkpath(perfis + "/sub");
        for (const char* name : {"a.txt", "B.TXT", "c.ini", "sub/d.txt"})
            makeFile(perfis + '/' + name, 3);

        // The blanks and the trailing separator around the folder are accepted. The mask matches
        // "B.TXT" regardless of case, and "sub/d.txt" survives because subfolders are not
        // searched.
        QVERIFY(RemoveFiles("  " + perfis + "/  ", "*.txt"));
        QCOMPARE(QDir(perfis).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
                 QStringList({"c.ini", "sub"}));
        QVERIFY(QFile::exists(perfis + "/sub/d.txt"));
    }

    void removeFilesRefusesShortFolders_data()
    {
        QTest::addColumn<QString>("folder");
        // The root, a path of three characters once trimmed, and an empty path are all refused
        // before anything is deleted.
        QTest::newRow("root") << "/";
        QTest::newRow("three characters") << " /ab ";
        QTest::newRow("empty") << "";
    }

    void removeFilesRefusesShortFolders()
    {
        QFETCH(QString, folder);
        QVERIFY(!RemoveFiles(folder, "*.txt"));
    }

    void removeAndRecycle()
    {
        QTemporaryDir dir;
        QTemporaryDir trashHome;
        const bool hadDataHome = qEnvironmentVariableIsSet("XDG_DATA_HOME");
        const QByteArray savedDataHome = qgetenv("XDG_DATA_HOME");
        // Pointing the data home at a temporary folder keeps any trash kept there away from the
        // user's own.
        qputenv("XDG_DATA_HOME", trashHome.path().toLocal8Bit());

        QDir().mkpath(dir.filePath("pasta/sub"));
        makeFile(dir.filePath("pasta/sub/x.pdf"), 5);
        makeFile(dir.filePath("doc.pdf"), 5);
        // RemoveFile takes a folder together with its contents, and a path that does not exist
        // also counts as success.
        QVERIFY(RemoveFile(dir.filePath("pasta")));
        QVERIFY(!QFile::exists(dir.filePath("pasta")));
        QVERIFY(RemoveFile(dir.filePath("nada.pdf")));

        const bool recycled = RecycleFile(dir.filePath("doc.pdf"));
        // The environment is restored before the checks, because a failing QVERIFY returns at once
        // and would leave XDG_DATA_HOME pointing at a folder that is then removed.
        if (!hadDataHome)
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", savedDataHome);
        QVERIFY(recycled);
        QVERIFY(!QFile::exists(dir.filePath("doc.pdf")));
        // Recycling a file that is already gone reports failure, unlike RemoveFile.
        QVERIFY(!RecycleFile(dir.filePath("doc.pdf")));
    }
};

#include "testregistry.h"
QUELVO_TEST(FileHelpersTest)
#include "filehelpers_test.moc"
