/*
 * Hands out the client library's master, util and provider interfaces, each fetched once into a
 * function-local static; util and provider go through master, so the embedded engine setup always
 * runs first.
 */
#include "data/fbclient.h"

#include "data/embeddedengine.h"
#include "data/fberror.h"

namespace FbClient {

Firebird::IMaster* master()
{
    static Firebird::IMaster* instance = [] {
        PrepareEmbeddedEngine();
        return Firebird::fb_get_master_interface();
    }();
    return instance;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* instance = master()->getUtilInterface();
    return instance;
}

Firebird::IProvider* provider()
{
    static Firebird::IProvider* instance = master()->getDispatcher();
    return instance;
}

void throwError(Firebird::IStatus* status) { throw FbError::fromStatus(status); }

} // namespace FbClient
