#pragma once
// Access to the Firebird client library's master interface, and a scoped
// status wrapper that turns engine failures into FbError.
#include <firebird/Interface.h>

#include <utility>

namespace FbClient {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* provider();

[[noreturn]] void throwError(Firebird::IStatus* status);

// Runs a call on a fresh throwing status and rethrows engine failures as FbError.
template <typename Call>
auto guarded(Call&& call)
{
    Firebird::IStatus* raw = master()->getStatus();
    Firebird::ThrowStatusWrapper status(raw);
    struct Dispose { Firebird::IStatus* s; ~Dispose() { s->dispose(); } } dispose{raw};
    try {
        return call(&status);
    } catch (const Firebird::FbException& e) {
        throwError(e.getStatus());
    }
}

} // namespace FbClient
