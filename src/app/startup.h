#pragma once
// The program's start-up and its data modules.
#include <memory>

class TfxDACManager;
class TfDAC;
class TfPreferences;
class TfzPreferences;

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

// The two preference holders, created hidden after the report modules; the
// interface holder serves every window's preference reads while it lives.
class PreferenceHolders {
public:
    PreferenceHolders();
    ~PreferenceHolders();
    PreferenceHolders(const PreferenceHolders&) = delete;
    PreferenceHolders& operator=(const PreferenceHolders&) = delete;

    TfzPreferences* interfaceHolder() const { return m_interface.get(); }
    TfPreferences* programHolder() const { return m_program.get(); }

private:
    std::unique_ptr<TfzPreferences> m_interface;
    std::unique_ptr<TfPreferences> m_program;
};

// Copies the manual shipped beside the executable to ManualFile when missing there.
void InstallShippedManual();

// Splash, folders, data modules, main window, event loop. Returns the exit
// code: non-zero when start-up ended the program with a message.
int RunQuelvo(int argc, char** argv);
