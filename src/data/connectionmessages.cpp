/*
 * Turns a failed attach into the message shown to the user. For a server connection, the error's
 * codes are tested in a fixed order: encryption refusal, login, network, then rejection. The first
 * match picks a text that names the server and ends with the notice that the application will
 * close. Other connections, and errors that match none of these, get the code-based text of
 * ConnectionErrorMessage.
 */
#include "data/connectionmessages.h"

#include "data/connectiondefinition.h"
#include "data/fberror.h"

namespace {

const QString EndLine = QStringLiteral("\r\nA aplicação será finalizada!");

// Any refusal to set up the encrypted link: the levels, the key or the plugin.
bool IsWireCryptRefusal(const FbError& error)
{
    // error.has is asked about each code, so any one of the four counts as a refusal.
    for (long code : {FbCode::WireCryptIncompatible, FbCode::WireCryptMissing, FbCode::WireCryptKey,
                      FbCode::WireCryptPlugin})
        if (error.has(code))
            return true;
    return false;
}

} // namespace

QString ConnectionErrorMessage(long code, const QString& engineMessage)
{
    // Only the given code is matched here; any other code shows its number and the engine's own
    // message.
    switch (code) {
    case FbCode::Unavailable: return QStringLiteral("Base de dados indisponível!");
    case FbCode::ConnectReject: return QStringLiteral("Conexão rejeitada por interface remota!");
    case FbCode::NetworkError: return QStringLiteral("Falha ao estabelecer conexão!");
    default: return QStringLiteral("Ocorreu o erro %1:\r\n%2").arg(code).arg(engineMessage);
    }
}

QString ConnectionFailureMessage(const ConnectionDefinition& definition, const FbError& error)
{
    // Embedded or serverless connections get the plain code-based text, without the server's name
    // or the closing notice.
    if (!definition.usesServer())
        return ConnectionErrorMessage(error.code(), error.message());
    const QString server = definition.serverText();
    // Tested first: when an error carries several of these codes, the earliest test in this order
    // picks the message.
    if (IsWireCryptRefusal(error))
        return QStringLiteral("O servidor de banco de dados %1 não aceita conexão criptografada.\r\n"
                              "Os dados não são enviados sem criptografia: no firebird.conf do servidor, "
                              "WireCrypt deve ser Required ou Enabled.")
                   .arg(server)
               + EndLine;
    if (error.has(FbCode::LoginFailed))
        return QStringLiteral("O servidor de banco de dados %1 recusou o usuário \"%2\" ou a sua senha.\r\n"
                              "Confira User_Name e Password na seção [%3] do anydac.ini.")
                   .arg(server, definition.effectiveUser(), definition.connectionName)
               + EndLine;
    if (error.has(FbCode::NetworkError) || error.has(FbCode::NetworkFailure))
        return QStringLiteral("Falha ao estabelecer conexão!\r\n"
                              "O servidor de banco de dados %1 não respondeu: confira se o computador "
                              "servidor está ligado e na rede e se o Firebird está ativo nele.")
                   .arg(server)
               + EndLine;
    if (error.has(FbCode::ConnectReject))
        return QStringLiteral("Conexão rejeitada por interface remota!\r\n"
                              "Em %1 não respondeu um servidor Firebird no tempo de espera: "
                              "confira Server e Port no anydac.ini.")
                   .arg(server)
               + EndLine;
    // Server errors that match no test keep the code and engine text, followed by the server's
    // name and the closing notice.
    return ConnectionErrorMessage(error.code(), error.message())
           + QStringLiteral("\r\nServidor de banco de dados: %1").arg(server) + EndLine;
}
