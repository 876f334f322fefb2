#pragma once
// The Portuguese messages for a connection attempt that failed.
#include <QString>

struct ConnectionDefinition;
class FbError;

// The message for an engine error met while connecting, by its first code.
QString ConnectionErrorMessage(long code, const QString& engineMessage);

// The message the user sees: through a server, a refused login, a server out of reach
// and a server that refuses wire encryption each say so and name the server and port.
QString ConnectionFailureMessage(const ConnectionDefinition& definition, const FbError& error);
