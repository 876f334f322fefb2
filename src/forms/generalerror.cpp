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

std::function<void()>& ProgramEndHandler()
{
    static std::function<void()> handler;
    return handler;
}

bool& ProgramEndRequested()
{
    static bool requested = false;
    return requested;
}

bool& ProgramEndRan()
{
    static bool ran = false;
    return ran;
}

int& RequestedExitCode()
{
    static int code = 0;
    return code;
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
    ProgramEndHandler() = std::move(handler);
    ProgramEndRequested() = false;
    ProgramEndRan() = false;
}

void RequestProgramEnd(int exitCode)
{
    RollBackOpenUpdates();
    // Several errors may arrive while the program is closing: close once.
    if (std::exchange(ProgramEndRequested(), true))
        return;
    RequestedExitCode() = exitCode;
    QTimer::singleShot(0, qApp, [] {
        ProgramEndRan() = true;
        if (ProgramEndHandler())
            ProgramEndHandler()();
        else
            QCoreApplication::exit(RequestedExitCode());
    });
}

bool ProgramEndDone() { return ProgramEndRan(); }

int ProgramEndCode() { return RequestedExitCode(); }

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
