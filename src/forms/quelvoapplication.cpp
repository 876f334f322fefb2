#include "forms/quelvoapplication.h"

#include "core/programend.h"
#include "forms/generalerror.h"

QuelvoApplication::QuelvoApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuelvoApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const ProgramEnd&) {
        // The reason has been shown where it arose; close as from "Sair".
        RequestProgramEnd();
    } catch (const std::exception& error) {
        ShowGeneralError(error);
    } catch (...) {
        ShowUnknownError();
    }
    return false;
}
