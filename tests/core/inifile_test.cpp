// Settings files: names without letter case, blanks in keys, damaged lines,
// defaults, and writes that change nothing but their own line.
#include "core/inifile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Writes the bytes exactly as given, so rows can plant chosen line breaks, a byte order mark or
// Latin-1 bytes. QVERIFY returns from this helper on a failed open, but the test that called it
// carries on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The "<missing>" marker lets the one QByteArray column in writes_data say that no file may exist.
// An existing empty file would read as an empty array instead.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

class IniFileTest : public QObject {
    Q_OBJECT

private slots:
    void reads_data()
    {
        QTest::addColumn<QByteArray>("content");  // null: no file at all
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("expected");

        // Shared content for the rows that vary only the names asked for. Its keys hold inner
        // blanks and mixed case, so a lookup must ignore letter case and keep inner blanks.
        const QByteArray ux("[Interface]\nWork Folder=/home/ana/Work/\nEdit Font=MS Sans Serif\n");
        QTest::newRow("names without letter case, blanks in key")
            << ux << "INTERFACE" << "work folder" << "/home/ana/Work/";
        // The caller's section and key are trimmed before matching, so "  Interface " finds
        // [Interface] and " Edit Font  " finds its key.
        QTest::newRow("names trimmed") << ux << "  Interface " << " Edit Font  " << "MS Sans Serif";
        QTest::newRow("blanks around the parts")
            << QByteArray("  [ Interface ]  \n  Work Folder  =  /a b/  \n") << "Interface"
            << "Work Folder" << "/a b/";
        // Only the first equals sign splits key from value, and a semicolon after it is not read
        // as a comment, so the value is a=b;c.
        QTest::newRow("value keeps later equals signs")
            << QByteArray("[S]\nk=a=b;c\n") << "S" << "k" << "a=b;c";
        QTest::newRow("empty value is not the default") << QByteArray("[S]\nk=\n") << "S" << "k" << "";
        // A line with no equals sign, a line with an empty key and an unclosed bracket are each
        // passed over without ending the section, so k=v after them still belongs to [S].
        QTest::newRow("damaged lines skipped")
            << QByteArray("[S]\nlinha sem igual\n=sem chave\n[quebrada\nk=v\n") << "S" << "k" << "v";
        QTest::newRow("first of repeated keys")
            << QByteArray("[S]\nk=1\nk=2\n") << "S" << "k" << "1";
        // A key is seen only under the section it follows: k under [A] is not found in [B], and a
        // key above the first header belongs to no section. Both cases give the default.
        QTest::newRow("key of another section") << QByteArray("[A]\nk=1\n[B]\nx=2\n") << "B" << "k" << "?";
        QTest::newRow("key before any section") << QByteArray("k=1\n[S]\n") << "S" << "k" << "?";
        QTest::newRow("missing section") << ux << "Theme" << "SkinName" << "?";
        QTest::newRow("missing key") << ux << "Interface" << "Hot Track" << "?";
        QTest::newRow("missing file") << QByteArray() << "Interface" << "Work Folder" << "?";
        // A blank section or key name gives an empty string rather than the default "?", unlike an
        // absent entry.
        QTest::newRow("blank section gives empty") << ux << "  " << "Work Folder" << "";
        QTest::newRow("blank key gives empty") << ux << "Interface" << "" << "";
        QTest::newRow("utf-8 accents") << QByteArray("[I]\np=/home/José/Área\n") << "I" << "p"
                                       << QString::fromUtf8("/home/José/Área");
        QTest::newRow("windows line breaks") << QByteArray("[A]\r\nk=v\r\n") << "A" << "k" << "v";
        // The UTF-8 byte order mark is skipped, so the first header still matches.
        QTest::newRow("byte order mark") << QByteArray("\xEF\xBB\xBF[A]\nk=v\n") << "A" << "k" << "v";
        // Bytes that are not valid UTF-8 are read as Latin-1, so byte C1 comes back as Á.
        QTest::newRow("latin-1 file") << QByteArray("[I]\np=C:\\\xC1rea\n") << "I" << "p"
                                      << QString::fromUtf8("C:\\Área");
    }

    void reads()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        const QString path = dir.filePath("uxPreferences.ini");
        // A null content means the file is never created; a non-null empty array would create an
        // empty file instead.
        if (!content.isNull())
            writeBytes(path, content);
        // The default "?" comes back for anything absent, so rows expecting "?" test the fallback
        // and rows expecting "" test an empty answer.
        QCOMPARE(IniReadString(path, section, key, "?"), expected);
    }

    void unreadableFileGivesEmpty()
    {
        QTemporaryDir dir;
        // The path names a folder: it exists but can't be read as a file. This gives an empty
        // string, not the default a missing file gives.
        QCOMPARE(IniReadString(dir.path(), "A", "k", "?"), QString());
    }

    void writes_data()
    {
        QTest::addColumn<QByteArray>("before");  // null: no file yet
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("after");

        // Rewriting a key keeps the comment, the damaged line, blank lines and other sections byte
        // for byte. Only the matched line is rebuilt, as Key=value with the file's own spelling of
        // the key and no blanks around the equals sign.
        QTest::newRow("only the key's line changes")
            << QByteArray("; nota\n[Interface]\nlinha estragada\nWork Folder = /old/\nHot Track=1\n\n[Theme]\nSkinName=Windows\n")
            << "interface" << "WORK FOLDER" << "/novo/"
            << QByteArray("; nota\n[Interface]\nlinha estragada\nWork Folder=/novo/\nHot Track=1\n\n[Theme]\nSkinName=Windows\n");
        // A new key goes after the last entry of its section, before the blank line that parts it
        // from the next section.
        QTest::newRow("new key at the end of its section")
            << QByteArray("[A]\nx=1\n\n[B]\ny=2\n") << "A" << "Report Date" << "3"
            << QByteArray("[A]\nx=1\nReport Date=3\n\n[B]\ny=2\n");
        // A file with no final line break gets one, then a blank line, before the new section
        // header.
        QTest::newRow("new section at the end")
            << QByteArray("[A]\nx=1") << "B" << "y" << "2" << QByteArray("[A]\nx=1\n\n[B]\ny=2\n");
        QTest::newRow("new file")
            << QByteArray() << " Interface " << " ProductVersion " << "4.0"
            << QByteArray("[Interface]\nProductVersion=4.0\n");
        // The rebuilt line uses the file's own CRLF breaks, not a bare LF.
        QTest::newRow("windows line breaks kept")
            << QByteArray("[A]\r\nx=1\r\ny=2\r\n") << "A" << "x" << "9" << QByteArray("[A]\r\nx=9\r\ny=2\r\n");
        QTest::newRow("accents written as utf-8")
            << QByteArray() << "I" << "Work Folder" << QString::fromUtf8("/home/José/")
            << QByteArray("[I]\nWork Folder=/home/José/\n");
        // Blank names still return success, yet leave the file untouched; in the next row the file
        // is never created.
        QTest::newRow("blank key writes nothing")
            << QByteArray("[A]\nx=1\n") << "A" << "  " << "v" << QByteArray("[A]\nx=1\n");
        QTest::newRow("blank section writes nothing")
            << QByteArray() << "" << "k" << "v" << QByteArray("<missing>");
    }

    void writes()
    {
        QFETCH(QByteArray, before);
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, after);
        QTemporaryDir dir;
        const QString path = dir.filePath("settings.ini");
        if (!before.isNull())
            writeBytes(path, before);

        QVERIFY(IniWriteString(path, section, key, value));
        QCOMPARE(readBytes(path), after);
        // The read-back check runs only when both names are non-blank, since the other rows wrote
        // nothing. The value is expected back trimmed.
        if (!section.trimmed().isEmpty() && !key.trimmed().isEmpty())
            QCOMPARE(IniReadString(path, section, key, "?"), value.trimmed());
        // No .part file may remain, and the folder must hold just the settings file, or nothing,
        // counting hidden files. So any temporary file a write makes is gone once it returns.
        QVERIFY(!QFile::exists(path + ".part"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(),
                 after == "<missing>" ? 0 : 1);
    }

    void failedWrites_data()
    {
        QTest::addColumn<QString>("relativePath");
        QTest::addColumn<QString>("value");
        QTest::newRow("folder missing") << "nao/existe/a.ini" << "v";
        QTest::newRow("path is a folder") << "pasta" << "v";
        // A value holding a line break is refused, like the two unwritable paths.
        QTest::newRow("line break in value") << "a.ini" << "linha 1\nlinha 2";
    }

    void failedWrites()
    {
        QFETCH(QString, relativePath);
        QFETCH(QString, value);
        QTemporaryDir dir;
        // Each row starts with a folder named pasta and a valid a.ini, so the folder row aims at a
        // real directory and every row can check a.ini afterwards.
        QDir(dir.path()).mkdir("pasta");
        writeBytes(dir.filePath("a.ini"), "[A]\nk=1\n");
        const QString path = dir.filePath(relativePath);

        QVERIFY(!IniWriteString(path, "A", "k", value));
        // Even for the row that writes to a.ini itself, a refused write must leave its bytes as
        // they were.
        QCOMPARE(readBytes(dir.filePath("a.ini")), QByteArray("[A]\nk=1\n"));
    }
};

#include "testregistry.h"
QUELVO_TEST(IniFileTest)
#include "inifile_test.moc"
