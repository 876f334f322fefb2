#include "app/tfmain.h"

#include "app/shutdownrules.h"
#include "core/appglobals.h"
#include "core/brazilianlocale.h"
#include "core/messageservice.h"
#include "core/productinfo.h"
#include "core/programend.h"
#include "core/startupfolders.h"
#include "data/schema.h"
#include "data/tfxdacmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>

QString MainStatusText()
{
    const ProductInformation& info = ProductInfo;
    return QStringLiteral(" ") + info.ProductName + QStringLiteral(" -- Versão ") + info.FileVersion
           + QStringLiteral(" -- ") + info.ReleaseDate + QStringLiteral(" -- ")
           + info.LegalCopyright;
}

TfMain::TfMain(TfxDACManager* connectionManager, QWidget* parent)
    : QMainWindow(parent), m_connectionManager(connectionManager)
{
    setObjectName(QStringLiteral("fMain"));
    // Restored, it still covers the screen (and so does it where no window
    // manager honours the maximised state).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(ProductInfo.ProductName);

    m_clientArea = new QMdiArea(this);
    m_clientArea->setBackground(QColor(88, 88, 88));
    setCentralWidget(m_clientArea);

    HelpContextId = 10;
    InstallBrazilianLocale();
    ResolveHelpPaths();
    // Theme items and the saved style: with the menus.

    m_statusText = new QLabel(MainStatusText(), this);
    statusBar()->addWidget(m_statusText, 1);

    ResetSettingsOnNewVersion();
    // Group-bar state: with the side panel.
}

QString TfMain::statusText() const { return m_statusText->text(); }

void TfMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    if (m_themeChanged) {
        m_themeChanged = false;
        return;
    }
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfMain::FormShow()
{
    try {
        CheckSchema();
    } catch (const ProgramEnd&) {
        // The message has been shown; end once the event loop runs.
        QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(1); });
        return;
    } catch (const std::exception& error) {
        ShowException(error);
    }
    // Login when CurrentProfile is empty: with the login window.
    if (isActiveWindow())
        FormActivate();
}

void TfMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown)
        FormActivate();
}

void TfMain::FormActivate()
{
    // Window placement values for the other windows and the welcome window:
    // with the base form and the welcome window.
    if (!StartupMessage.isEmpty()) {
        const QString message = StartupMessage;
        StartupMessage.clear();
        ShowMessage(message);
    }
}

void TfMain::CloseChildWindows()
{
    m_clientArea->closeAllSubWindows();
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible())
            window->close();
    }
}

void TfMain::closeEvent(QCloseEvent* event)
{
    CloseChildWindows();
    if (m_connectionManager && ClosesConnectionsAtExit(AnyDacIniPath()))
        m_connectionManager->FechaConexao();
    // Group-bar state: saved with the side panel.
    event->accept();
}
