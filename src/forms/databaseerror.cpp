/*
 * Maps a fixed set of database engine error codes to short Portuguese messages. Any other code
 * falls back to a text that combines the number with the engine's own message, and
 * ShowDatabaseError displays the result.
 */
#include "forms/databaseerror.h"

#include "core/messageservice.h"
#include "data/fberror.h"

QString DatabaseErrorText(long code, const QString& engineMessage)
{
    switch (code) {
    case 335544321: return QStringLiteral("Truncamento de texto!");
    case 335544466: return QStringLiteral("Violação de integridade!");
    case 335544665: return QStringLiteral("Registro duplicado!");
    case 335544772: return QStringLiteral("Erro de divisão de decimal por zero!");
    case 335544778: return QStringLiteral("Erro de divisão de inteiro por zero!");
    case 336330798: return QStringLiteral("Texto truncado!");
    default: return QStringLiteral("Ocorreu o erro ") + QString::number(code) + QStringLiteral(": ") + engineMessage;
    }
}

void ShowDatabaseError(const FbError& error)
{
    ShowMessage(DatabaseErrorText(error.code(), error.message()));
}
