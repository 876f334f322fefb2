#pragma once
// The connection manager: loads the connection definitions from anydac.ini
// and can close every connection of the process at once.
#include <QList>

class TfxDAC;

class TfxDACManager {
public:
    // Shows the fatal message and throws ProgramEnd when the definitions cannot be loaded.
    TfxDACManager();

    bool IniciaConexao();
    bool FechaConexao();
    bool Active() const { return m_active; }

    // Every module instance registers itself while it lives.
    static void Register(TfxDAC* module);
    static void Unregister(TfxDAC* module);
    static const QList<TfxDAC*>& Modules();

private:
    bool m_active = false;
};
