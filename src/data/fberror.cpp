/*
 * Turns a failed engine status into an FbError: the gds codes of the status vector are collected
 * in order, the first becomes the main code, and the client utility formats the whole vector as
 * the message text.
 */
#include "data/fberror.h"

#include "data/fbclient.h"

#include <firebird/Interface.h>

FbError::FbError(long code, QList<long> codes, const QString& message)
    : std::runtime_error(message.toStdString()), m_code(code), m_codes(std::move(codes)), m_message(message)
{
}

FbError FbError::fromStatus(Firebird::IStatus* status)
{
    QList<long> codes;
    const intptr_t* vector = status->getErrors();
    // The vector is a list of (argument kind, value) pairs ended by isc_arg_end.
    while (vector && vector[0] != isc_arg_end) {
        const intptr_t kind = vector[0];
        if (kind == isc_arg_gds)
            codes << long(vector[1]);
        // A counted-string argument takes three slots (kind, length, pointer); every other
        // argument takes two.
        vector += (kind == isc_arg_cstring) ? 3 : 2;
    }
    char text[2048];
    FbClient::util()->formatStatus(text, sizeof text, status);
    const QString message = QString::fromLocal8Bit(text).trimmed();
    return FbError(codes.isEmpty() ? 0 : codes.first(), codes, message);
}

bool FbError::isObjectMissing() const
{
    return has(FbCode::TableUnknown) || has(FbCode::ColumnUnknown) || has(335544395 /* isc_relnotdef */);
}
