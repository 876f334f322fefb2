// Connecting from anydac.ini: parameters, fatal messages, embedded creation and the server.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/programend.h"
#include "data/connectiondefinition.h"
#include "data/fberror.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "data/tfxdacmanager.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QFileInfo>
#include <QTest>

class ConnectionTest : public QObject {
    Q_OBJECT
private slots:
    void parameters_data()
    {
        QTest::addColumn<QString>("serverType");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("dialect");
        QTest::addColumn<QString>("baseDriver");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("storedBaseDriver");
        const QStringList head{"User_Name=sysdba", "Password=plumtrove", "Protocol=", "Database=db.fdb"};
        const QStringList defaults{"CharacterSet=WIN1252", "ExtendedMetaData=True"};
        QTest::newRow("embedded any case, no Server")
            << "EmBeDdEd" << "" << "" << "" << "FB" << head + QStringList{"SqlDialect=3"} + defaults << "FB";
        QTest::newRow("server with port") << "server" << "dbhost" << "3051" << "" << "IB"
                                          << head + QStringList{"Server=dbhost/3051", "SqlDialect=3"} + defaults << "IB";
        QTest::newRow("server without port, dialect 1 kept")
            << "server" << "dbhost" << "" << "1" << "Fb" << head + QStringList{"Server=dbhost"} + defaults << "FB";
        QTest::newRow("misspelt driver rewritten") << "embedded" << "ignored" << "" << "" << "IBX"
                                                   << head + QStringList{"SqlDialect=3"} + defaults << "FB";
    }
    void parameters()
    {
        QFETCH(QString, serverType);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, dialect);
        QFETCH(QString, baseDriver);
        QFETCH(QStringList, expected);
        QFETCH(QString, storedBaseDriver);
        TempDatabase db(TempDatabase::Content::Empty);
        db.writeIni({{"Database", "db.fdb"}, {"Server", server}, {"SQLDialect", dialect}, {"CharacterSet", ""}},
                    {{"ServerType", serverType}, {"Port", port}});
        IniWriteString(db.iniPath(), "FB_QUELVO", "BaseDriverID", baseDriver);
        const ConnectionDefinition definition = ReadConnectionDefinition(db.iniPath());
        QCOMPARE(definition.parameters(ServerPassword()), expected);
        QCOMPARE(IniReadString(db.iniPath(), "FB_QUELVO", "BaseDriverID", "?"), storedBaseDriver);
    }

    void fatalSettings_data()
    {
        QTest::addColumn<QString>("serverType");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("message");
        QTest::newRow("blank database") << "embedded" << "  " << "" << "Base de dados não informada!";
        QTest::newRow("blank server off embedded") << "SuperServer" << "x.fdb" << "" << "Servidor não informado!";
    }
    void fatalSettings()
    {
        QFETCH(QString, serverType);
        QFETCH(QString, database);
        QFETCH(QString, server);
        QFETCH(QString, message);
        TempDatabase db(TempDatabase::Content::Empty);
        db.writeIni({{"Database", database}, {"Server", server}}, {{"ServerType", serverType}});
        RecordingMessages messages;
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        QCOMPARE(messages.texts, QStringList{message});
    }

    // Whatever anydac.ini holds, the program either connects or ends with a
    // message: the manager refuses the file, and a module never reports itself
    // ready without a real attachment.
    void unusableIniEndsTheProgram_data()
    {
        QTest::addColumn<QByteArray>("content");   // "-" for no file at all
        QByteArray random;
        for (int i = 0; i < 2048; ++i)
            random += char((i * 7919 + 13) % 256);
        const QByteArray valid = "[Firebird]\r\nConnectionName=QUELVO\r\nServerType=embedded\r\n\r\n[QUELVO]\r\n"
                                 "Database=Database/QUELVO.FDB\r\n";
        QByteArray utf16("\xFF\xFE");
        for (char c : valid)
            utf16 += QByteArray(1, c) + QByteArray(1, '\0');
        QTest::newRow("missing") << QByteArray("-");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("random bytes") << random;
        QTest::newRow("saved as UTF-16") << utf16;
        QTest::newRow("blank connection name") << QByteArray("[Firebird]\nConnectionName= \nServerType=embedded\n");
    }
    void unusableIniEndsTheProgram()
    {
        QFETCH(QByteArray, content);
        TempDatabase db(TempDatabase::Content::Empty);
        QFile::remove(db.iniPath());
        if (content != "-") {
            QFile file(db.iniPath());
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        RecordingMessages messages;
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfxDACManager());
        QCOMPARE(messages.texts,
                 QStringList{"Não foi possível configurar FDManager.\r\nA aplicação será finalizada!"});
        messages.clear();
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        QCOMPARE(messages.texts,
                 QStringList{"Não foi possível configurar ADConnection.\r\nA aplicação será finalizada!"});
    }

    void closedConnectionRefusesStatements()
    {
        TempDatabase db;
        TfxDACManager manager;
        TfDAC module;
        manager.FechaConexao();
        QVERIFY(!module.Connected());
        QVERIFY_THROWS_EXCEPTION(FbError, module.ComandoSelect("select 1 from rdb$database", "Default"));
        QVERIFY_THROWS_EXCEPTION(FbError, module.ComandoExecute("delete from EXAME", "Update"));
    }

    void embeddedDatabaseIsCreatedOnFirstStart()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        QVERIFY(!QFileInfo::exists(db.databasePath()));
        {
            TfDAC module;
            QVERIFY(module.Connected());
            QCOMPARE(module.ComandoSelect("select trim(rdb$character_set_name) from rdb$database", "Default"),
                     QString("WIN1252"));
            QCOMPARE(module.ComandoSelect("select mon$page_size from mon$database", "Default"), QString("8192"));
        }
        QVERIFY(QFileInfo::exists(db.databasePath()));
    }

    void serverConnectionAndSchemaCheck()
    {
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TempDatabase db(TempDatabase::Content::Empty);
        db.useServer(TempDatabase::ServerPort());
        RecordingMessages messages;
        // The server opens an existing file only: create it embedded first.
        db.writeIni({});
        { TfDAC create; }
        db.useServer(TempDatabase::ServerPort());
        CheckSchema();
        TfDAC module;
        QCOMPARE(module.ComandoSelectExt(" select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO ", "Default"),
                 QString("1;1;4"));
        QCOMPARE(module.ComandoSelect("select mon$remote_protocol from mon$attachments where mon$attachment_id = "
                                      "current_connection",
                                      "Default")
                     .trimmed(),
                 QString("TCPv4"));
        QVERIFY(messages.texts.isEmpty());
    }

    void serverErrorsAreTranslated_data()
    {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("messageStart");
        QTest::newRow("wrong password") << TempDatabase::ServerPort() << "wrong" << "Ocorreu o erro 335544472:\r\n";
        QTest::newRow("nobody listening") << 1 << "" << "Ocorreu o erro 3355447";
    }
    void serverErrorsAreTranslated()
    {
        QFETCH(int, port);
        QFETCH(QString, password);
        QFETCH(QString, messageStart);
        TempDatabase db(TempDatabase::Content::Schema);
        db.useServer(port);
        RecordingMessages messages;
        if (!password.isEmpty()) {
            // The program always sends its own password; a server that expects another refuses it.
            FbDatabase raw;
            FbConnectParams params;
            params.database = QString("localhost/%1:%2").arg(port).arg(db.databasePath());
            params.password = password;
            try {
                raw.attach(params);
                QFAIL("a wrong password was accepted");
            } catch (const FbError& error) {
                QVERIFY(ConnectionErrorMessage(error.code(), error.message()).startsWith(messageStart));
            }
            return;
        }
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        QCOMPARE(messages.texts.size(), 1);
        QVERIFY2(messages.last().startsWith(messageStart) || messages.last() == "Falha ao estabelecer conexão!",
                 qPrintable(messages.last()));
    }

    void translationTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unavailable") << 335544375 << "Base de dados indisponível!";
        QTest::newRow("rejected") << 335544421 << "Conexão rejeitada por interface remota!";
        QTest::newRow("network") << 335544722 << "Falha ao estabelecer conexão!";
        QTest::newRow("other") << 335544344 << "Ocorreu o erro 335544344:\r\nI/O error";
    }
    void translationTable()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        QCOMPARE(ConnectionErrorMessage(code, "I/O error"), message);
    }
};

QUELVO_TEST(ConnectionTest)
#include "connection_test.moc"
