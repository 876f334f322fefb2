#include "app/startup.h"

#include "app/programwindows.h"
#include "app/terminationsignals.h"
#include "app/tfmain.h"
#include "app/tfpreferences.h"
#include "app/tfsplash.h"
#include "core/appglobals.h"
#include "core/localtimezone.h"
#include "core/messageservice.h"
#include "core/privateprocess.h"
#include "core/programend.h"
#include "core/startupfolders.h"
#include "data/tfdac.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "data/tfxdacmanager.h"
#include "forms/generalerror.h"
#include "forms/messageboxservice.h"
#include "forms/portuguesetexts.h"
#include "forms/quelvoapplication.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

DataModules::DataModules()
    : m_connectionManager(std::make_unique<TfxDACManager>()),
      m_dac(std::make_unique<TfDAC>())
{
}

DataModules::~DataModules() = default;

PreferenceHolders::PreferenceHolders()
    : m_interface(std::make_unique<TfzPreferences>()), m_program(std::make_unique<TfPreferences>())
{
    InterfacePreferences::Install(m_interface.get());
    InstallShippedManual();
}

PreferenceHolders::~PreferenceHolders() { InterfacePreferences::Install(nullptr); }

void InstallShippedManual()
{
    // The manual ships beside the executable; a help folder without one gets a copy.
    const QString shipped = ExeFolder + QStringLiteral("quelvo.pdf");
    if (!ManualFile.isEmpty() && !QFileInfo::exists(ManualFile) && QFileInfo(shipped).isFile())
        QFile::copy(shipped, ManualFile);
}

int RunQuelvo(int argc, char** argv)
{
    // Before anything is written or the engine is loaded.
    PrepareProcess(QDir::currentPath());
    ReadLocalTimeZoneOnce();
    QuelvoApplication application(argc, argv);
    InstallPortugueseTexts(application);
    InstallMessageBoxService();

    try {
        auto splash = std::make_unique<TfSplash>();
        PrepareFolders(QDir::currentPath(), QCoreApplication::applicationDirPath());
        // Default templates fill the gaps of the reports folder; edited ones stay.
        InstallDefaultReports(ReportsFolder);
        splash->showAndPaint();

        QCoreApplication::setApplicationName(QStringLiteral("Quelvo 2016"));

        RegisterProgramWindows();
        DataModules modules;
        TfMain mainWindow(modules.connectionManager());
        // An error that must end the program, and a termination signal, both
        // leave through the main window's normal close.
        SetProgramEndHandler([&mainWindow] {
            mainWindow.close();
            QCoreApplication::exit(ProgramEndCode());
        });
        TerminationSignals signalsClose([](int) { RequestProgramEnd(0); });
        // Report output, then template binding; the preference holders join here
        // as their modules arrive.
        ReportModules reportModules;
        PreferenceHolders preferences;

        splash.reset();
        mainWindow.show();
        // The first login runs inside show(); a close asked for there is done by now.
        const int code = ProgramEndDone() ? ProgramEndCode() : application.exec();
        SetProgramEndHandler({});
        return code;
    } catch (const ProgramEnd&) {
        // The reason has already been shown to the user.
        return 1;
    } catch (const std::exception& error) {
        ShowException(error);
        return 1;
    }
}
