#pragma once
// The program's start-up and its data modules.
#include <memory>

class TfxDACManager;
class TfDAC;

// The data modules of a run, created in their fixed order: the connection
// manager, then the application data module (connected through anydac.ini).
// Either may end the program with a message (ProgramEnd).
class DataModules {
public:
    DataModules();
    ~DataModules();
    DataModules(const DataModules&) = delete;
    DataModules& operator=(const DataModules&) = delete;

    TfxDACManager* connectionManager() const { return m_connectionManager.get(); }
    TfDAC* dac() const { return m_dac.get(); }

private:
    std::unique_ptr<TfxDACManager> m_connectionManager;
    std::unique_ptr<TfDAC> m_dac;
};

// Splash, folders, data modules, main window, event loop. Returns the exit
// code: non-zero when start-up ended the program with a message.
int RunQuelvo(int argc, char** argv);
