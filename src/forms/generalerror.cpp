#include "forms/generalerror.h"

#include "core/messageservice.h"
#include "core/programend.h"
#include "data/fberror.h"
#include "data/tfxdac.h"
#include "data/tfxdacmanager.h"
#include "forms/databaseerror.h"

#include <QCoreApplication>
#include <QTimer>
#include <new>
#include <stdexcept>
#include <typeinfo>
#include <utility>

namespace {

// The close the program was asked for: who does it, whether it was asked for
// and has run, and the exit code it ends with.
struct ProgramEndState {
    std::function<void()> handler;
    bool requested = false;
    bool ran = false;
    int exitCode = 0;
};

ProgramEndState& EndState()
{
    static ProgramEndState state;
    return state;
}

} // namespace

QString GeneralErrorText(const std::exception& error)
{
    if (const auto* database = dynamic_cast<const FbError*>(&error))
        return DatabaseErrorText(database->code(), database->message());
    if (dynamic_cast<const std::bad_alloc*>(&error))
        return QStringLiteral("Memória insuficiente para concluir a operação.");
    // Our own errors carry their Portuguese text; the library's say what broke.
    if (dynamic_cast<const std::runtime_error*>(&error))
        return QString::fromUtf8(error.what());
    return QStringLiteral("Ocorreu um erro inesperado: ") + QString::fromUtf8(error.what());
}

void RollBackOpenUpdates()
{
    for (TfxDAC* module : TfxDACManager::Modules()) {
        try {
            if (module->ADUpdateTransaction.isActive())
                module->ADUpdateTransaction.rollback();
        } catch (...) {
            // A connection that is gone has nothing left to undo.
        }
    }
}

void ShowGeneralError(const std::exception& error)
{
    RollBackOpenUpdates();
    ShowError(GeneralErrorText(error));
}

void ShowUnknownError()
{
    RollBackOpenUpdates();
    ShowError(QStringLiteral("Ocorreu um erro inesperado."));
}

void SetProgramEndHandler(std::function<void()> handler)
{
    EndState() = ProgramEndState{std::move(handler)};
}

void RequestProgramEnd(int exitCode)
{
    RollBackOpenUpdates();
    // Several errors may arrive while the program is closing: close once.
    if (std::exchange(EndState().requested, true))
        return;
    EndState().exitCode = exitCode;
    QTimer::singleShot(0, qApp, [] {
        ProgramEndState& state = EndState();
        state.ran = true;
        if (state.handler)
            state.handler();
        else
            QCoreApplication::exit(state.exitCode);
    });
}

bool ProgramEndDone() { return EndState().ran; }

int ProgramEndCode() { return EndState().exitCode; }

void ShowEscapedError()
{
    try {
        throw;
    } catch (const ProgramEnd&) {
        RequestProgramEnd();
    } catch (const std::exception& error) {
        ShowGeneralError(error);
    } catch (...) {
        ShowUnknownError();
    }
}
