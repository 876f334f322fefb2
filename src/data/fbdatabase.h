#pragma once
// One attachment to a Firebird database, embedded or through a server.
#include <QString>

namespace Firebird { class IAttachment; }

struct FbConnectParams {
    QString database;       // file path, alias, or "host/port:path" for a server
    QString user = QStringLiteral("sysdba");
    QString password;
    QString charset = QStringLiteral("WIN1252");
    int dialect = 3;
    // Sets the database's forced writes on attaching: -1 leaves them as they are.
    int forcedWrites = -1;
    // Through a server: refuse a link without wire encryption ("WireCrypt = Required"
    // for this attachment only), and give up connecting after this many seconds (0: the
    // client library's own time-out).
    bool wireCryptRequired = false;
    int connectTimeout = 0;
};

class FbDatabase {
public:
    FbDatabase() = default;
    ~FbDatabase();
    FbDatabase(const FbDatabase&) = delete;
    FbDatabase& operator=(const FbDatabase&) = delete;

    void attach(const FbConnectParams& params);          // throws FbError
    // Creates an empty database (page size 8192, default character set WIN1252) and attaches.
    void create(const FbConnectParams& params);
    void detach();
    // True while the server still answers on this attachment (a round trip).
    bool ping();
    // Lets go of an attachment whose server went away, without talking to it.
    void forget();
    // Deletes the attached database's file (a scratch copy) and ends the attachment.
    void drop();

    bool isAttached() const { return m_attachment != nullptr; }
    Firebird::IAttachment* attachment() const { return m_attachment; }
    int dialect() const { return m_dialect; }

private:
    void open(const FbConnectParams& params, bool creating);

    Firebird::IAttachment* m_attachment = nullptr;
    int m_dialect = 3;
};
