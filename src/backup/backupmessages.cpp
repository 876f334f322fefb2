// The user's words for whatever can go wrong in a backup or a restore.
#include "backup/backupjob.h"
#include "data/fberror.h"

namespace {

// Status codes matched directly with FbError::has, beside the FbCode names; the two codes of the
// backup utility bound an inclusive range rather than naming single failures.
constexpr long IoError = 335544344;         // isc_io_error
constexpr long AlreadyOpened = 335545107;   // isc_already_opened
constexpr long FileInUse = 335544791;       // isc_file_in_use
constexpr long BadDbFormat = 335544323;     // isc_bad_db_format
constexpr long DbCorrupt = 335544335;       // isc_db_corrupt
constexpr long ConnectionLost = 335544648;  // isc_conn_lost
constexpr long Shutdown = 335544528;        // isc_shutdown
constexpr long NoPrivilege = 335544352;     // isc_no_priv
constexpr long BackupToolFirst = 336330752; // the backup utility's own codes
constexpr long BackupToolLast = 336331200;

// True when any code the error carries lies in the backup utility's range, so a failure raised
// while reading a backup is told apart from a failure of the database itself.
bool InBackupTool(const FbError& error)
{
    for (long code : error.codes())
        if (code >= BackupToolFirst && code <= BackupToolLast)
            return true;
    return false;
}

// Appended only where the engine's raw message helps support; the blank line keeps the user's
// sentence first.
QString Details(const QString& text) { return QStringLiteral("\n\nDetalhes técnicos (para o suporte): ") + text; }

// Connection failures, returned without details because the raw text adds nothing the user can act
// on; an empty result tells EngineText to look further.
QString ServerText(const FbError& error)
{
    if (error.has(FbCode::LoginFailed))
        return QStringLiteral("Usuário ou senha do servidor de banco de dados inválidos.\n"
                              "Confira User_Name e Password no arquivo anydac.ini.");
    if (error.has(FbCode::WireCryptIncompatible) || error.has(FbCode::WireCryptMissing))
        return QStringLiteral("O servidor de banco de dados não aceitou uma conexão criptografada.");
    if (error.has(FbCode::Unavailable) || error.has(FbCode::NetworkError) || error.has(FbCode::ConnectReject))
        return QStringLiteral("O servidor de banco de dados não está disponível.\n"
                              "Verifique se o servidor está ligado e acessível pela rede.");
    if (error.has(FbCode::NetworkFailure) || error.has(ConnectionLost))
        return QStringLiteral("A conexão com o servidor de banco de dados foi perdida durante a operação.");
    return {};
}

// The order matters: connection problems first, then lack of disk space found in the raw text,
// since it can arrive under any code, then locks, shutdown, permissions, other I/O, damaged files
// and backup-utility codes, ending with the bare code.
QString EngineText(const FbError& error)
{
    const QString server = ServerText(error);
    if (!server.isEmpty())
        return server;
    const QString raw = error.message();
    if (raw.contains(QStringLiteral("No space left"), Qt::CaseInsensitive))
        return QStringLiteral("Não há espaço livre suficiente no disco.") + Details(raw);
    // An I/O error whose message mentions "lock" counts as a lock, which is why this test comes
    // before the plain I/O case below.
    if (error.has(AlreadyOpened) || error.has(FileInUse) || error.has(FbCode::LockTimeout)
        || (error.has(IoError) && raw.contains(QStringLiteral("\"lock\""))))
        return QStringLiteral("O banco de dados está em uso por outro programa que não permite o acesso "
                              "compartilhado.\nFeche o Quelvo 2016 em todas as estações e tente novamente.");
    if (error.has(Shutdown))
        return QStringLiteral("O banco de dados está desligado para manutenção.");
    if (error.has(NoPrivilege) || raw.contains(QStringLiteral("Permission denied"), Qt::CaseInsensitive))
        return QStringLiteral("Sem permissão para ler ou gravar o arquivo.") + Details(raw);
    if (error.has(IoError))
        return QStringLiteral("Não foi possível ler ou gravar um arquivo do banco de dados.") + Details(raw);
    if (error.has(BadDbFormat) || error.has(DbCorrupt))
        return QStringLiteral("O arquivo não é um banco de dados válido ou está danificado.") + Details(raw);
    if (InBackupTool(error))
        return QStringLiteral("O arquivo de backup está danificado ou não é um backup do Firebird.") + Details(raw);
    // The fallback shows error.code() so support can look the failure up.
    return QStringLiteral("O banco de dados informou um erro inesperado (código %1).").arg(error.code()) + Details(raw);
}

} // namespace

// Tried from the most specific: a BackupError already holds the user's text, an FbError is
// translated, a ServiceJobError is judged by the job's output lines, and anything else shows its
// what() text.
QString EngineFailureText(const std::exception& error)
{
    if (const auto* backup = dynamic_cast<const BackupError*>(&error))
        return backup->text();
    if (const auto* engine = dynamic_cast<const FbError*>(&error))
        return EngineText(*engine);
    if (const auto* job = dynamic_cast<const ServiceJobError*>(&error)) {
        // Set for a job whose output never reached its closing line; otherwise the collected ERROR
        // lines become the details.
        if (job->incomplete())
            return QStringLiteral("O arquivo de backup está incompleto ou danificado.");
        if (job->lines().contains(QStringLiteral("No space left"), Qt::CaseInsensitive))
            return QStringLiteral("Não há espaço livre suficiente no disco.") + Details(job->lines());
        return QStringLiteral("O arquivo de backup está danificado ou não é um backup do Firebird.") + Details(job->lines());
    }
    return QStringLiteral("Erro inesperado: ") + QString::fromUtf8(error.what());
}
