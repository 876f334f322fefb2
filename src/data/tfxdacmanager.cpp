#include "data/tfxdacmanager.h"

#include "core/appglobals.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/programend.h"
#include "data/tfxdac.h"

#include <QFileInfo>

namespace {

QList<TfxDAC*>& LiveModules()
{
    static QList<TfxDAC*> modules;
    return modules;
}

} // namespace

TfxDACManager::TfxDACManager()
{
    if (!IniciaConexao()) {
        ShowMessage(QStringLiteral("Não foi possível configurar FDManager.\r\nA aplicação será finalizada!"));
        throw ProgramEnd(QStringLiteral("FDManager"));
    }
}

bool TfxDACManager::IniciaConexao()
{
    if (m_active)
        FechaConexao();
    // The definitions live in anydac.ini beside the executable. A missing or
    // unreadable file, an empty one, random bytes or another text encoding all
    // name no connection: nothing could connect.
    if (!QFileInfo(AnyDacIniPath()).isFile())
        return false;
    if (IniReadString(AnyDacIniPath(), QStringLiteral("Firebird"), QStringLiteral("ConnectionName"), QString())
            .trimmed()
            .isEmpty())
        return false;
    m_active = true;
    return true;
}

bool TfxDACManager::FechaConexao()
{
    if (m_active) {
        for (TfxDAC* module : LiveModules())
            module->Disconnect();
        m_active = false;
    }
    return true;
}

void TfxDACManager::Register(TfxDAC* module) { LiveModules().append(module); }

void TfxDACManager::Unregister(TfxDAC* module) { LiveModules().removeAll(module); }

const QList<TfxDAC*>& TfxDACManager::Modules() { return LiveModules(); }
