// Connecting from anydac.ini: parameters, fatal messages, embedded creation and the server.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/programend.h"
#include "data/connectiondefinition.h"
#include "data/fberror.h"
#include "data/schema.h"
#include "data/tfdac.h"
#include "data/tfxdacmanager.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTest>

#include <sys/stat.h>

#include <memory>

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
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("storedBaseDriver");
        // Every row's expected list starts with these four entries and ends with the two defaults,
        // unless the row supplies its own user and password. The INI always gets an empty
        // CharacterSet, yet WIN1252 is expected, so a blank character set falls back to that
        // value.
        const QStringList head{"User_Name=sysdba", "Password=plumtrove", "Protocol=", "Database=db.fdb"};
        const QStringList defaults{"CharacterSet=WIN1252", "ExtendedMetaData=True"};
        // ServerType is matched without regard to case. An embedded row emits no Server entry, and
        // an empty dialect becomes SqlDialect=3.
        QTest::newRow("embedded any case, no Server") << "EmBeDdEd" << "" << "" << "" << "FB" << "" << ""
                                                      << head + QStringList{"SqlDialect=3"} + defaults << "FB";
        QTest::newRow("server with port") << "server" << "dbhost" << "3051" << "" << "IB" << "" << ""
                                          << head + QStringList{"Server=dbhost/3051", "SqlDialect=3"} + defaults << "IB";
        // With dialect 1 the expected list has no SqlDialect entry at all. The stored driver shows
        // that "Fb" is written back to the INI as "FB".
        QTest::newRow("server without port, dialect 1 kept") << "server" << "dbhost" << "" << "1" << "Fb" << "" << ""
                                                             << head + QStringList{"Server=dbhost"} + defaults << "FB";
        // Server holds a value here, but in embedded mode no Server entry is emitted, and the
        // unknown driver "IBX" is stored back as "FB".
        QTest::newRow("misspelt driver rewritten") << "embedded" << "ignored" << "" << "" << "IBX" << "" << ""
                                                   << head + QStringList{"SqlDialect=3"} + defaults << "FB";
        // The office's own administrator password wins over the published one.
        QTest::newRow("the file's user and password win")
            << "server" << "dbhost" << "3050" << "" << "FB" << "RECEPCAO" << "cEdro-Azul_71"
            << QStringList{"User_Name=RECEPCAO", "Password=cEdro-Azul_71", "Protocol=", "Database=db.fdb",
                           "Server=dbhost/3050", "SqlDialect=3"} + defaults
            << "FB";
        // A user and password made only of spaces count as blank, so the head's defaults stay in
        // place.
        QTest::newRow("blank user and password keep the defaults")
            << "server" << "dbhost" << "" << "" << "FB" << "  " << "  "
            << head + QStringList{"Server=dbhost", "SqlDialect=3"} + defaults << "FB";
    }
    void parameters()
    {
        QFETCH(QString, serverType);
        QFETCH(QString, server);
        QFETCH(QString, port);
        QFETCH(QString, dialect);
        QFETCH(QString, baseDriver);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, expected);
        QFETCH(QString, storedBaseDriver);
        TempDatabase db(TempDatabase::Content::Empty);
        db.writeIni({{"Database", "db.fdb"},
                     {"Server", server},
                     {"SQLDialect", dialect},
                     {"CharacterSet", ""},
                     {"User_Name", user},
                     {"Password", password}},
                    {{"ServerType", serverType}, {"Port", port}});
        IniWriteString(db.iniPath(), "FB_QUELVO", "BaseDriverID", baseDriver);
        const ConnectionDefinition definition = ReadConnectionDefinition(db.iniPath());
        // The lists are compared in order, so the position of each parameter is part of what is
        // checked, not only its presence.
        QCOMPARE(definition.parameters(ServerPassword()), expected);
        // What reaches the client library is what the parameters say; a server link
        // is always encrypted.
        const FbConnectParams params = definition.connectParams(db.folder(), ServerPassword());
        // This and the next line assume User_Name and Password are the first two entries, which
        // every row's expected list keeps.
        QCOMPARE("User_Name=" + params.user, expected.at(0));
        QCOMPARE("Password=" + params.password, expected.at(1));
        // Embedded rows must give false and server rows true.
        QCOMPARE(params.wireCryptRequired, definition.usesServer());
        // The default "?" would appear only if reading removed the key.
        QCOMPARE(IniReadString(db.iniPath(), "FB_QUELVO", "BaseDriverID", "?"), storedBaseDriver);
    }

    void fatalSettings_data()
    {
        QTest::addColumn<QString>("serverType");
        QTest::addColumn<QString>("database");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("message");
        // A database made only of spaces counts as missing.
        QTest::newRow("blank database") << "embedded" << "  " << "" << "Base de dados não informada!";
        // Any ServerType other than embedded needs a Server value; SuperServer stands in for the
        // non-embedded types here.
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
        // Building the module must show its message and then throw ProgramEnd. RecordingMessages
        // collects every message shown while it exists.
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        // Exactly one message is allowed, so a second warning before the fatal one would fail the
        // row.
        QCOMPARE(messages.texts, QStringList{message});
    }

    // Whatever anydac.ini holds, the program either connects or ends with a
    // message: the manager refuses the file, and a module never reports itself
    // ready without a real attachment.
    void unusableIniEndsTheProgram_data()
    {
        // No real file content equals "-", so it can safely mark the row that must leave no file.
        QTest::addColumn<QByteArray>("content");   // "-" for no file at all
        QByteArray random;
        // The bytes are computed rather than random, so this row feeds the same 2048 bytes on
        // every run.
        for (int i = 0; i < 2048; ++i)
            random += char((i * 7919 + 13) % 256);
        const QByteArray valid = "[Firebird]\r\nConnectionName=QUELVO\r\nServerType=embedded\r\n\r\n[QUELVO]\r\n"
                                 "Database=Database/QUELVO.FDB\r\n";
        // A FF FE byte-order mark followed by each byte of the valid text and a zero byte. The
        // content is correct, but the encoding must still be refused.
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
        // The file is removed first so that the "missing" row really has no file; every other row
        // recreates it.
        QFile::remove(db.iniPath());
        if (content != "-") {
            QFile file(db.iniPath());
            // WriteOnly truncates, so the file holds exactly the row's bytes. The QFile closes at
            // the end of this block, flushing it before the manager reads it.
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        RecordingMessages messages;
        // The manager and the module each check the file on their own, and each must end the
        // program with its own message.
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfxDACManager());
        QCOMPARE(messages.texts,
                 QStringList{"Não foi possível configurar FDManager.\r\nA aplicação será finalizada!"});
        // Clearing here means the next comparison sees only the module's message.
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
        // Closing through the manager must also disconnect a module built earlier, as the next
        // check shows.
        manager.FechaConexao();
        QVERIFY(!module.Connected());
        // Both the "Default" and the "Update" transaction must refuse work once the connection is
        // closed, by raising FbError instead of reconnecting.
        QVERIFY_THROWS_EXCEPTION(FbError, module.ComandoSelect("select 1 from rdb$database", "Default"));
        QVERIFY_THROWS_EXCEPTION(FbError, module.ComandoExecute("delete from EXAME", "Update"));
    }

    // An anydac.ini holding a password that others may read is named once in a run; one
    // only its owner reads, or one without a password, says nothing. A file the program
    // rewrites becomes its owner's alone.
    void exposedPasswordIsNamedOnce_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("warned");
        // The modes are octal. 0644 lets others read, 0640 only the group, 0600 only the owner.
        QTest::newRow("password, others read") << "cEdro-Azul_71" << 0644 << true;
        QTest::newRow("password, group reads") << "cEdro-Azul_71" << 0640 << true;
        QTest::newRow("password, owner only") << "cEdro-Azul_71" << 0600 << false;
        QTest::newRow("no password, others read") << "" << 0644 << false;
    }
    void exposedPasswordIsNamedOnce()
    {
        QFETCH(QString, password);
        QFETCH(int, mode);
        QFETCH(bool, warned);
        TempDatabase db;
        db.writeIni({{"Password", password}});
        // The mode is set after writeIni and before any module starts, so the first start sees
        // this exact mode.
        QVERIFY(::chmod(QFile::encodeName(db.iniPath()).constData(), mode_t(mode)) == 0);
        RecordingMessages messages;
        // Two modules start in the same run, but at most one warning may be recorded across both.
        for (int start = 0; start < 2; ++start) {
            TfDAC module;
            QVERIFY(module.Connected());
        }
        // The expected warning names the INI path twice: once as the file and once inside the
        // chmod command it suggests.
        const QStringList expected = warned ? QStringList{"O arquivo \"" + db.iniPath() + "\" guarda a senha do banco de "
                                                          "dados e pode ser lido por outros usuários deste computador.\r\n"
                                                          "Deixe-o legível só pelo usuário do programa (no terminal: "
                                                          "chmod 600 \"" + db.iniPath() + "\")."}
                                            : QStringList{};
        QCOMPARE(messages.texts, expected);

        // A driver name the program corrects is written back, and the file is then private.
        IniWriteString(db.iniPath(), "FB_QUELVO", "BaseDriverID", "Firebird");
        // The row's mode is set again after the write, so the permission check below proves the
        // program's own rewrite changed it.
        QVERIFY(::chmod(QFile::encodeName(db.iniPath()).constData(), mode_t(mode)) == 0);
        // Reading the definition turns "Firebird" into "FB" and writes the file back.
        QCOMPARE(ReadConnectionDefinition(db.iniPath()).baseDriverId, QString("FB"));
        // The current-user bits are masked out, so only the owner read and write bits may remain:
        // no group, other or execute bits. This holds even for the 0644 row.
        QCOMPARE(QFileInfo(db.iniPath()).permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                 QFile::ReadOwner | QFile::WriteOwner);
    }

    void embeddedDatabaseIsCreatedOnFirstStart()
    {
        TempDatabase db(TempDatabase::Content::Empty);
        // Empty content means no database file exists before the module starts.
        QVERIFY(!QFileInfo::exists(db.databasePath()));
        {
            TfDAC module;
            QVERIFY(module.Connected());
            // A freshly created database must use the WIN1252 character set and an 8192-byte page
            // size.
            QCOMPARE(module.ComandoSelect("select trim(rdb$character_set_name) from rdb$database", "Default"),
                     QString("WIN1252"));
            QCOMPARE(module.ComandoSelect("select mon$page_size from mon$database", "Default"), QString("8192"));
        }
        // The file must still exist after the module is destroyed, so creation is not undone when
        // the attachment closes.
        QVERIFY(QFileInfo::exists(db.databasePath()));
    }

    void serverConnectionAndSchemaCheck()
    {
        // Without a running server the test fails instead of being skipped.
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TempDatabase db(TempDatabase::Content::Empty);
        db.useServer(TempDatabase::ServerPort());
        RecordingMessages messages;
        // The server opens an existing file only: create it embedded first.
        db.writeIni({});
        { TfDAC create; }
        db.useServer(TempDatabase::ServerPort());
        // CheckSchema runs before the module, so the module attaches to a database whose schema is
        // already in place.
        CheckSchema();
        TfDAC module;
        // The control row must read ID 1, the current SchemaVersion and release 4.
        QCOMPARE(module.ComandoSelectExt(" select ID, ID_VERSAO, ID_RELEASE from CONTROLE_VERSAO ", "Default"),
                 QString("1;%1;4").arg(SchemaVersion));
        // TCPv4 as the remote protocol proves the attachment went over the network and not through
        // the embedded engine.
        QCOMPARE(module.ComandoSelect("select mon$remote_protocol from mon$attachments where mon$attachment_id = "
                                      "current_connection",
                                      "Default")
                     .trimmed(),
                 QString("TCPv4"));
        // A working server start shows no message of any kind.
        QVERIFY(messages.texts.isEmpty());
    }

    // A refused password, nobody listening and a server that refuses encryption: each
    // ends the start with its own message naming the server, quickly, and nothing is
    // left connected.
    void serverFailuresAreClear_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("message");   // %1: the port
        const QString end = "\r\nA aplicação será finalizada!";
        QTest::newRow("wrong password")
            << "password"
            << "O servidor de banco de dados localhost, porta %1 recusou o usuário \"SYSDBA\" ou a sua senha.\r\n"
               "Confira User_Name e Password na seção [QUELVO] do anydac.ini." + end;
        QTest::newRow("nobody listening")
            << "nobody"
            << "Falha ao estabelecer conexão!\r\nO servidor de banco de dados localhost, porta %1 não respondeu: "
               "confira se o computador servidor está ligado e na rede e se o Firebird está ativo nele." + end;
        QTest::newRow("a port that never answers")
            << "silent"
            << "Conexão rejeitada por interface remota!\r\nEm localhost, porta %1 não respondeu um servidor Firebird "
               "no tempo de espera: confira Server e Port no anydac.ini." + end;
        QTest::newRow("encryption refused")
            << "clear"
            << "O servidor de banco de dados localhost, porta %1 não aceita conexão criptografada.\r\n"
               "Os dados não são enviados sem criptografia: no firebird.conf do servidor, WireCrypt deve ser "
               "Required ou Enabled." + end;
    }
    void serverFailuresAreClear()
    {
        QFETCH(QString, kind);
        QFETCH(QString, message);
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        TempDatabase db(TempDatabase::Content::Schema);
        std::unique_ptr<PrivateServer> clearServer;
        // The listener is declared out here so it keeps its port open for the whole test when the
        // row is "silent".
        QTcpServer silent;   // takes connections (the system completes them) and never speaks
        int port = TempDatabase::ServerPort();
        QString password = "plumtrove";
        if (kind == "password") {
            // Only the case differs from the right password, so the server must compare passwords
            // case-sensitively for this row to fail.
            password = "Plumtrove";
        } else if (kind == "nobody") {
            // The private server is destroyed at the end of this branch, so its port is closed
            // again when the module tries it.
            PrivateServer gone({});   // a port that was free a moment ago and is free again
            QVERIFY2(gone.running(), qPrintable(gone.log()));
            port = gone.port();
        } else if (kind == "silent") {
            QVERIFY(silent.listen(QHostAddress::LocalHost));
            port = silent.serverPort();
        } else {
            // This server is started with its second option set to "Disabled"; the row expects it
            // to refuse an encrypted link.
            clearServer = std::make_unique<PrivateServer>(PrivateServer::Options{"plumtrove", "Disabled"});
            QVERIFY2(clearServer->running(), qPrintable(clearServer->log()));
            port = clearServer->port();
        }
        db.useServer(port, "SYSDBA", password);
        RecordingMessages messages;
        QElapsedTimer clock;
        clock.start();
        QVERIFY_THROWS_EXCEPTION(ProgramEnd, TfDAC());
        // A refusal comes at once; a port that never answers is given up after the time-out.
        const qint64 limit = kind == "silent" ? (ServerConnectTimeout + 2) * 1000 : 5000;
        QVERIFY2(clock.elapsed() < limit, qPrintable(QString::number(clock.elapsed())));
        // %1 in the row's message becomes the port actually used, which for three of the rows is
        // chosen at run time.
        QCOMPARE(messages.texts, QStringList{message.arg(port)});
        // Every module still registered must be connected, so the failed module cannot stay in the
        // registry half-open.
        for (TfxDAC* module : TfxDACManager::Modules())
            QVERIFY(module->Connected());   // no module of the failed start remains
        if (clearServer) {
            // The same server gives a client that accepts a clear link what it asks:
            // the refusal comes from the program, which sends nothing in clear.
            FbDatabase raw;
            // Default parameters are used apart from the database and password, with wire
            // encryption not demanded as the program demands it.
            FbConnectParams params;
            // The database is given as host/port:path, pointing at the same file on the same
            // clear-link server.
            params.database = QString("localhost/%1:%2").arg(port).arg(db.databasePath());
            params.password = "plumtrove";
            raw.attach(params);
            QVERIFY(raw.isAttached());
        }
    }

    // Whatever the engine says about the encrypted link, the user reads the same message.
    void serverErrorCodesGetTheirMessages_data()
    {
        // The code is a long, so it can be placed straight into the error's code vector below.
        QTest::addColumn<long>("code");
        QTest::addColumn<QString>("begins");
        const QString crypt = "O servidor de banco de dados 10.0.0.5, porta 3051 não aceita conexão criptografada.";
        // All four wire-encryption codes must lead to the same opening sentence.
        QTest::newRow("encryption levels") << FbCode::WireCryptIncompatible << crypt;
        QTest::newRow("encryption missing") << FbCode::WireCryptMissing << crypt;
        QTest::newRow("encryption key") << FbCode::WireCryptKey << crypt;
        QTest::newRow("encryption plugin") << FbCode::WireCryptPlugin << crypt;
        QTest::newRow("login") << FbCode::LoginFailed
                               << "O servidor de banco de dados 10.0.0.5, porta 3051 recusou o usuário \"SYSDBA\"";
        QTest::newRow("network failure") << FbCode::NetworkFailure << "Falha ao estabelecer conexão!\r\n";
        QTest::newRow("rejected") << FbCode::ConnectReject << "Conexão rejeitada por interface remota!\r\n";
        // An unlisted code falls back to a text that names the code, repeats the engine's text and
        // ends with the server and port.
        QTest::newRow("other") << 335544344L
                               << "Ocorreu o erro 335544344:\r\nengine text\r\nServidor de banco de dados: 10.0.0.5, porta 3051";
    }
    void serverErrorCodesGetTheirMessages()
    {
        QFETCH(long, code);
        QFETCH(QString, begins);
        ConnectionDefinition definition;
        definition.serverType = "server";
        definition.server = "10.0.0.5";
        definition.port = "3051";
        definition.userName = "SYSDBA";
        definition.connectionName = "QUELVO";
        // The code second in the vector, as the engine puts a general one first.
        const FbError error(335544344, {335544344, code}, "engine text");
        const QString message = ConnectionFailureMessage(definition, error);
        QVERIFY2(message.startsWith(begins), qPrintable(message));
        // Every message, whatever its opening, must end with the closing sentence.
        QVERIFY(message.endsWith("\r\nA aplicação será finalizada!"));
    }

    void translationTable_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("message");
        QTest::newRow("unavailable") << 335544375 << "Base de dados indisponível!";
        QTest::newRow("rejected") << 335544421 << "Conexão rejeitada por interface remota!";
        QTest::newRow("network") << 335544722 << "Falha ao estabelecer conexão!";
        // A code with no entry of its own yields "Ocorreu o erro", the code, a CRLF and the
        // engine's text.
        QTest::newRow("other") << 335544344 << "Ocorreu o erro 335544344:\r\nI/O error";
    }
    void translationTable()
    {
        QFETCH(int, code);
        QFETCH(QString, message);
        // The engine text passed here appears only in the fallback row; the known codes ignore it.
        QCOMPARE(ConnectionErrorMessage(code, "I/O error"), message);
    }
};

QUELVO_TEST(ConnectionTest)
#include "connection_test.moc"
