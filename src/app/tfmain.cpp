/*
 * Builds the program's main frame from the action table: actions first, then the side group bar
 * and MDI client area in a splitter, then the menus and the toolbar, all looking actions up by
 * name. executeAction dispatches each action by its kind. Tab windows are created once per action
 * name, kept in m_windows until they report formClosed, and shown with a tab in TfWindowTabs that
 * is matched by object name. Login closes the other windows, runs the login dialog modally and
 * enables actions for the resulting CurrentProfile. The status bar shows the product line, server
 * connection messages and the last verified backup. Closing the frame closes every window, records
 * the logout, saves the group bar state and stops the background workers.
 */
#include "app/tfmain.h"
#include "forms/generalerror.h"

#include "app/actionicons.h"
#include "app/automaticbackup.h"
#include "app/actionwindows.h"
#include "app/fileopener.h"
#include "app/groupbarstate.h"
#include "app/mainactions.h"
#include "app/profilerules.h"
#include "app/sessionlock.h"
#include "app/shutdownrules.h"
#include "app/tfgroupbar.h"
#include "app/tfwindowtabs.h"
#include "app/themes.h"
#include "app/windowarrangement.h"
#include "core/appglobals.h"
#include "core/brazilianlocale.h"
#include "core/inifile.h"
#include "core/messageservice.h"
#include "core/windowteardown.h"
#include "core/productinfo.h"
#include "core/programend.h"
#include "core/startupfolders.h"
#include "data/audittrail.h"
#include "data/backuphandoff.h"
#include "data/connectiondefinition.h"
#include "data/connectionwatch.h"
#include "data/backupstatus.h"
#include "data/tfdac.h"
#include "data/schema.h"
#include "data/tfxdacmanager.h"
#include "notices/noticeworker.h"
#include "forms/formplacement.h"
#include "forms/tfzform.h"
#include "forms/tfzregistro.h"
#include "signing/passphrasememory.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QSplitter>
#include <QStatusBar>
#include <QTimer>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Windows that outlive a login and a style change.
const QStringList KeptWindowNames = {u"fxPreferences"_qs, u"fzPreferences"_qs, u"fPreferences"_qs, u"fWelcome"_qs};

constexpr int MinimumPanelWidth = 120;
// Also subtracted when the splitter's sizes are set, so the two panes and the handle add up to its
// width.
constexpr int SizeBarWidth = 7;

// A null window is never kept.
bool KeptWindow(const QWidget* window) { return window && KeptWindowNames.contains(window->objectName()); }

// Suspends the frame's screen updates for a scope.
class UpdatesSuspended {
public:
    // Restores the state it found rather than turning updates on, so a nested suspension leaves an
    // outer one in force.
    explicit UpdatesSuspended(QWidget* widget) : m_widget(widget), m_was(widget->updatesEnabled())
    {
        m_widget->setUpdatesEnabled(false);
    }
    ~UpdatesSuspended() { m_widget->setUpdatesEnabled(m_was); }

private:
    QWidget* m_widget;
    bool m_was;
};

} // namespace

QString MainStatusText()
{
    const ProductInformation& info = ProductInfo;
    return QStringLiteral(" ") + info.ProductName + QStringLiteral(" -- Versão ") + info.FileVersion
           + QStringLiteral(" -- ") + info.ReleaseDate + QStringLiteral(" -- ")
           + info.LegalCopyright;
}

TfMain::TfMain(TfxDACManager* connectionManager, QWidget* parent)
    : QMainWindow(parent), m_connectionManager(connectionManager), m_panelWidth(DefaultGroupPanelWidth)
{
    setObjectName(QStringLiteral("fMain"));
    // Restored, it still covers the screen (and so does it where no window
    // manager honours the maximised state).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        setGeometry(screen->availableGeometry());
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowTitle(ProductInfo.ProductName);

    // Actions come first, because the client area, menus and toolbar all fetch them from m_actions
    // by name.
    createActions();
    createClientArea();
    createMenus();
    createToolBar();

    // F1 asks for help wherever the focus is in the program.
    qApp->installEventFilter(this);
    HelpContextId = 10;
    InstallBrazilianLocale();
    ResolveHelpPaths();
    // Needs the theme items that createMenus built, since it checks the saved one.
    ApplySavedTheme();

    m_statusText = new QLabel(MainStatusText(), this);
    statusBar()->addWidget(m_statusText, 1);
    WatchServerConnection();
    m_backupStatus = new QLabel(this);
    m_backupStatus->setObjectName(QStringLiteral("lblBackupStatus"));
    statusBar()->addPermanentWidget(m_backupStatus);
    m_automaticBackup = new AutomaticBackup(this);
    connect(m_automaticBackup, &AutomaticBackup::finished, this, &TfMain::refreshBackupStatus);
    // Another workstation's backup shows here too.
    auto* backupStatusTimer = new QTimer(this);
    connect(backupStatusTimer, &QTimer::timeout, this, &TfMain::refreshBackupStatus);
    // 5 × 60 × 1000 = 300000 ms, so the status is read again every five minutes.
    backupStatusTimer->start(5 * 60 * 1000);

    // The appointment notices go out from here while the program is open.
    m_noticeWorker = new NoticeWorker(this);
    // Published for other code. The destructor clears it only while it still points at this
    // worker.
    NoticeWorker::Program() = m_noticeWorker;

    ResetSettingsOnNewVersion();
    RestoreGroupBarState();
    // Built last, with Login as its callback, once the client area it is given exists.
    m_sessionLock = new SessionLock(this, m_clientArea, [this] { Login(); });
}

TfMain::~TfMain()
{
    // The application object may already be gone at this point.
    if (qApp)
        qApp->removeEventFilter(this);
    ConnectionWatch::Instance().stop();
    if (NoticeWorker::Program() == m_noticeWorker)
        NoticeWorker::Program() = nullptr;
    m_noticeWorker->stop();
    // Windows still open belong to the frame's client area and go with it;
    // they must not reach back into a half-destroyed frame.
    DisconnectChildrenFrom(this);
}

QString TfMain::statusText() const { return m_statusText->text(); }

void TfMain::WatchServerConnection()
{
    ConnectionWatch& watch = ConnectionWatch::Instance();
    connect(&watch, &ConnectionWatch::statusChanged, this, [this](const QString& text) {
        // A lost server stays said until it is back; its return is said for a while.
        const bool back = !ConnectionWatch::Instance().connectionLost();
        // A timeout of 60000 ms shows a restored connection for one minute. A timeout of 0 keeps
        // the lost-connection text until another message replaces it.
        statusBar()->showMessage(text, back ? 60000 : 0);
    });
    // The watch starts only when the connection definition uses a server. For other definitions,
    // the watch's statusChanged never fires from here.
    if (ReadConnectionDefinition(AnyDacIniPath()).usesServer())
        watch.start();
}

QString TfMain::backupStatusText()
{
    // Reads the database again before returning, so the text is never older than the call.
    refreshBackupStatus();
    return m_backupStatus->text();
}

void TfMain::refreshBackupStatus()
{
    // With no profile nobody is logged in, and the label stays blank.
    if (CurrentProfile.isEmpty()) {
        m_backupStatus->clear();
        return;
    }
    QDateTime last;
    try {
        // A fresh data module for each look. A read failure only blanks the label.
        TfDAC module;
        last = LastVerifiedBackup(module);
    } catch (const std::exception&) {
        m_backupStatus->clear();   // the database cannot be read now; the next look tries again
        return;
    }
    const int warningDays = ReadAutomaticBackupSettings(UxPreferencesPath()).warningDays;
    const BackupStatus status = DescribeBackupStatus(last, QDateTime::currentDateTime(), warningDays);
    m_backupStatus->setText(status.text);
    // The warning colour is set only when DescribeBackupStatus flags one. Otherwise the style
    // sheet is cleared.
    m_backupStatus->setStyleSheet(status.warning ? QStringLiteral("color: #b00020; font-weight: bold;") : QString());
}

// Null when that action's window is not open.
TfzForm* TfMain::actionWindow(const QString& actionName) const { return m_windows.value(actionName); }

// ---- Building the frame from the action table ----

void TfMain::createActions()
{
    for (const MainActionDef& definition : MainActions()) {
        auto* action = new QAction(ActionIcon(definition.name), definition.caption, this);
        action->setObjectName(definition.name);
        action->setToolTip(definition.hint);
        // Only actions that open a file have no icon in the menus.
        action->setIconVisibleInMenu(definition.kind != ActionKind::OpenFile);
        const QString name = definition.name;
        // The definition is found again by name each time the action fires. If it is not found,
        // nothing runs.
        connect(action, &QAction::triggered, this, [this, name] {
            if (const MainActionDef* found = FindMainAction(name))
                executeAction(*found);
        });
        m_actions.insert(definition.name, action);
    }
}

void TfMain::createMenus()
{
    for (const MainMenuSpec& definition : MainMenus()) {
        QMenu* menu = menuBar()->addMenu(definition.caption);
        menu->setToolTipsVisible(true);
        menu->setSeparatorsCollapsible(false);
        for (const QString& item : definition.items) {
            // Names with no action in m_actions are skipped, so a menu lists only what
            // createActions built.
            if (item == MenuSeparator)
                menu->addSeparator();
            else if (QAction* action = m_actions.value(item))
                menu->addAction(action);
        }
        // The theme menu gets its style items after its own table items.
        if (definition.caption == ThemeMenuCaption) {
            menu->setObjectName(QStringLiteral("mnTema"));
            createThemeItems();
            menu->addActions(m_themeGroup->actions());
        }
        // The menu holding the cascade item is remembered as the place where a register's menu is
        // merged.
        if (definition.items.contains(u"WindowCascade"_qs))
            m_windowsMenu = menu;
    }
}

void TfMain::createThemeItems()
{
    m_themeGroup = new QActionGroup(this);
    // Exclusive, so checking one style unchecks the others. Each item carries its style name in
    // its data, which ApplySavedTheme and ChooseTheme compare.
    m_themeGroup->setExclusive(true);
    for (const ThemeSpec& theme : ThemeMenuItems()) {
        QAction* item = m_themeGroup->addAction(theme.caption);
        item->setCheckable(true);
        item->setToolTip(theme.styleName);
        item->setData(theme.styleName);
        connect(item, &QAction::triggered, this, [this, style = theme.styleName] { ChooseTheme(style); });
    }
}

void TfMain::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("ToolBar"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(24, 24));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const QString& name : ToolBarActions())
        m_toolBar->addAction(m_actions.value(name));
}

void TfMain::createClientArea()
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(3, 2, 3, 0);
    layout->setSpacing(2);

    m_splitter = new QSplitter(Qt::Horizontal, central);
    m_splitter->setObjectName(QStringLiteral("RzSizePanel"));
    m_splitter->setHandleWidth(SizeBarWidth);
    m_splitter->setChildrenCollapsible(false);
    m_groupBar = new TfGroupBar(m_splitter);
    m_groupBar->setMinimumWidth(MinimumPanelWidth);
    // The side panel stays between 120 pixels and DefaultGroupPanelWidth.
    m_groupBar->setMaximumWidth(DefaultGroupPanelWidth);
    for (const GroupSpec& group : GroupBarGroups()) {
        QList<QAction*> actions;
        for (const QString& name : group.actions)
            actions << m_actions.value(name);
        m_groupBar->addGroup(group.name, group.caption, actions);
    }
    // The tab row sits over the window area only, so the side panel stays put
    // when the row appears with the first window and goes with the last.
    auto* windowSide = new QWidget(m_splitter);
    auto* windowLayout = new QVBoxLayout(windowSide);
    windowLayout->setContentsMargins(0, 0, 0, 0);
    windowLayout->setSpacing(2);
    m_tabs = new TfWindowTabs(windowSide);
    windowLayout->addWidget(m_tabs);
    m_clientArea = new QMdiArea(windowSide);
    m_clientArea->setBackground(QColor(88, 88, 88));
    m_clientArea->setViewMode(QMdiArea::SubWindowView);
    windowLayout->addWidget(m_clientArea, 1);
    m_splitter->addWidget(m_groupBar);
    m_splitter->addWidget(windowSide);
    // Only the window side takes extra width when the frame grows.
    m_splitter->setStretchFactor(0, 0);
    m_splitter->setStretchFactor(1, 1);
    // Only a drag of the handle updates the remembered width. sidePanelWidth uses it while the
    // splitter is hidden.
    connect(m_splitter, &QSplitter::splitterMoved, this, [this] { m_panelWidth = m_groupBar->width(); });
    layout->addWidget(m_splitter, 1);
    setCentralWidget(central);

    connect(m_tabs, &QTabBar::currentChanged, this, &TfMain::showWindowOfTab);
    // Clicking the tab that is already current emits no currentChanged, so tabBarClicked brings
    // its window forward again.
    connect(m_tabs, &QTabBar::tabBarClicked, this, &TfMain::showWindowOfTab);
    connect(m_tabs, &TfWindowTabs::closeActiveRequested, this, &TfMain::CloseActiveTabWindow);
    connect(m_tabs, &TfWindowTabs::closeAllRequested, this, &TfMain::CloseAllTabWindows);
    connect(m_clientArea, &QMdiArea::subWindowActivated, this, &TfMain::subWindowActivated);
    // No windows are open yet, so the arrange actions start off.
    updateArrangeActions();
}

// ---- Showing and activation ----

void TfMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Shows coming from the window system, such as a restore from minimised, run nothing here.
    if (event->spontaneous())
        return;
    // ChooseTheme sets the flag, and the first non-spontaneous show after it does nothing else.
    if (m_themeChanged) {
        m_themeChanged = false;
        return;
    }
    // FormShow runs once for the frame's life.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TfMain::FormShow()
{
    try {
        // The schema check comes before any login. ProgramEnd means the program ends, and any
        // other error leaves the frame open with no one logged in.
        CheckSchema();
    } catch (const ProgramEnd&) {
        // The message has been shown; close as from "Sair" once the event loop runs.
        RequestProgramEnd();
        return;
    } catch (const std::exception& error) {
        ShowException(error);
        return;   // no login over a database whose check failed
    }
    if (CurrentProfile.isEmpty())
        Login();
    if (isActiveWindow())
        FormActivate();
}

void TfMain::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // Runs on every activation after the first show, including a return from a dialog.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_shown)
        FormActivate();
}

void TfMain::FormActivate()
{
    PublishWindowMetrics();
    // Copied and cleared before it is shown. The reactivation that follows the message box then
    // finds it empty and does not repeat it.
    if (!StartupMessage.isEmpty()) {
        const QString message = StartupMessage;
        StartupMessage.clear();
        ShowMessage(message);
    }
    // The welcome window opens on each activation unless the preference is "N". A missing
    // preference reads as "S".
    if (IniReadString(UxPreferencesPath(), "Interface", "Welcome", "S") != u"N")
        ShowWelcome();
}

void TfMain::PublishWindowMetrics()
{
    MainWindowMetrics& metrics = TfzForm::PublishedMainWindow();
    metrics.clientWidth = width();
    metrics.sidePanelWidth = m_groupBar->width();
    // The group bar's top in the frame's coordinates, plus a fixed 44.
    metrics.topOffset = m_groupBar->mapTo(this, QPoint(0, 0)).y() + 44;
    metrics.layout = QStringLiteral("ToolBar");
}

void TfMain::ShowWelcome()
{
    // Built by the action-window factory only when m_welcome is null. An unknown factory or a null
    // result leaves nothing shown.
    if (!m_welcome) {
        const ActionWindowFactory factory = ActionWindow(u"acWelcome"_qs);
        if (!factory)
            return;
        UpdatesSuspended suspended(this);
        m_welcome = factory();
        if (!m_welcome)
            return;
        m_welcome->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (!m_welcome->isVisible())
        m_welcome->show();
}

// ---- Actions ----

void TfMain::executeAction(const MainActionDef& definition)
{
    switch (definition.kind) {
    case ActionKind::Tab:
        OpenTabWindow(definition);
        break;
    case ActionKind::Modal:
        OpenModalWindow(definition.name);
        break;
    case ActionKind::Shown:
        ShowWelcome();
        if (m_welcome) {
            m_welcome->raise();
            m_welcome->activateWindow();
        }
        break;
    case ActionKind::OpenFile:
        OpenFileAction(definition);
        break;
    case ActionKind::Arrange:
        ArrangeWindows(definition.name);
        break;
    case ActionKind::Command: {
        // Command names map to member functions. "acSair" closes the frame, and any other name not
        // in the table does nothing.
        static const QHash<QString, void (TfMain::*)()> commands = {
            {u"acLogin"_qs, &TfMain::Login},
            {u"acBackupRestore"_qs, &TfMain::OpenBackupRestore},
            {u"acManualCHM"_qs, &TfMain::OpenHelpFile},
            {u"acManualPDF"_qs, &TfMain::OpenManualFile},
        };
        if (definition.name == u"acSair")
            close();
        else if (const auto command = commands.value(definition.name))
            (this->*command)();
        break;
    }
    }
}

void TfMain::OpenTabWindow(const MainActionDef& definition)
{
    UpdatesSuspended suspended(this);
    // One window for each action name. A second trigger only brings the same window forward.
    QPointer<TfzForm> window = m_windows.value(definition.name);
    if (!window) {
        const ActionWindowFactory factory = ActionWindow(definition.name);
        if (!factory)
            return;   // that window is not part of the program yet
        QWidget* created = factory();
        window = qobject_cast<TfzForm*>(created);
        // A created widget that is not a TfzForm is deleted and nothing opens.
        if (!window) {
            delete created;
            return;
        }
        m_windows.insert(definition.name, window);
        const QString name = definition.name;
        connect(window, &TfzForm::formClosed, this, [this, name](TfzForm* closed) {
            // The entry is removed only if it still holds this same window, so a newer window
            // under the name is kept.
            if (m_windows.value(name) == closed)
                m_windows.remove(name);
        });
        const QSize designSize = window->size();
        QMdiSubWindow* frame = m_clientArea->addSubWindow(window);
        frame->setAttribute(Qt::WA_DeleteOnClose);
        // The frame opens around the window's own size (its saved placement may change it).
        const int border = frame->style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth, nullptr, frame);
        const int titleBar = frame->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, frame);
        // Adds two side borders and a title bar plus one bottom border. For example, a 600x400
        // window with a 4-pixel border and a 22-pixel title bar gets a 608x426 frame.
        frame->resize(designSize.width() + 2 * border, designSize.height() + titleBar + border);
        frame->setWindowIcon(m_actions.value(definition.name)->icon());
        // Queued, so the arrange actions are checked again from the event loop after the frame is
        // gone, not during its destruction.
        connect(frame, &QObject::destroyed, this, &TfMain::updateArrangeActions, Qt::QueuedConnection);
    }
    // Called on every opening, but AddTabControl skips a window whose name already has a tab.
    AddTabControl(window, m_actions.value(definition.name)->icon(), definition.hint);
    if (QMdiSubWindow* frame = window->mdiSubWindow()) {
        if (frame->isMinimized())
            frame->showNormal();
        frame->show();
        m_clientArea->setActiveSubWindow(frame);
        // Never larger than the client area: what does not fit scrolls or shrinks inside it.
        if (!frame->isMaximized())
            frame->setGeometry(FitInto(frame->geometry(), m_clientArea->viewport()->rect()));
    }
    window->show();
    window->raise();
    updateArrangeActions();
}

void TfMain::FitWindowsIntoClientArea()
{
    const QRect room = m_clientArea->viewport()->rect();
    for (QMdiSubWindow* frame : m_clientArea->subWindowList()) {
        // Maximised, minimised and hidden frames keep their geometry.
        if (frame->isMaximized() || frame->isMinimized() || !frame->isVisible())
            continue;
        const QRect fitted = FitInto(frame->geometry(), room);
        // The geometry is set only when it changes, so a fit that is already right causes no
        // further resize.
        if (fitted != frame->geometry())
            frame->setGeometry(fitted);
    }
}

void TfMain::AddTabControl(TfzForm* window, const QIcon& image, const QString& hint)
{
    // Tabs are matched by object name, so a second window with the same name gets no tab of its
    // own.
    if (!window || m_tabs->indexOfWindow(window->objectName()) >= 0)
        return;
    const int index = m_tabs->addTab(image, window->windowTitle());
    m_tabs->setTabData(index, window->objectName());
    if (!hint.isEmpty())
        m_tabs->setTabToolTip(index, hint);
    // The window is given the tab row.
    window->PageControl = m_tabs;
    m_tabs->setCurrentIndex(index);
}

void TfMain::OpenModalWindow(const QString& actionName)
{
    const ActionWindowFactory factory = ActionWindow(actionName);
    if (!factory)
        return;
    QWidget* window = factory();
    // Only a QDialog is run, modally. Any other widget is deleted without being shown.
    if (auto* dialog = qobject_cast<QDialog*>(window))
        dialog->exec();
    delete window;
}

void TfMain::Login()
{
    // Another user may sit down: the certificate passphrases of this session go.
    ForgetSigningPassphrases();
    CloseChildWindows();
    // The closed windows go now: the login's own event loop would keep them,
    // hidden, until it ends, and a maximised one would go on re-setting the
    // frame's title meanwhile.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    OpenModalWindow(u"acLogin"_qs);
    // The login dialog has by now kept or restored CurrentProfile. An empty profile turns off each
    // profile-controlled action that ActionAllowedForProfile does not allow.
    ApplyProfile(CurrentProfile);
    refreshBackupStatus();
    if (!CurrentProfile.isEmpty())
        m_noticeWorker->startChosenAccountWithoutPassword();
}

void TfMain::ApplyProfile(const QString& profile)
{
    // Actions outside profile control keep their state whatever the profile.
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it)
        if (IsProfileControlled(it.key()))
            it.value()->setEnabled(ActionAllowedForProfile(it.key(), profile));
}

void TfMain::OpenBackupRestore()
{
    // Does nothing when no backup tool path is found.
    if (!BackupToolPath().isEmpty())
        OpenModalWindow(u"acBackupRestore"_qs);
}

void TfMain::OpenFileAction(const MainActionDef& definition)
{
    const QString path = ChooseFileToOpen(this, WorkFolder, OpenFileDialogFilter(definition));
    // An empty path means the file dialog was cancelled.
    if (path.isEmpty())
        return;
    if (!OpenWithAssociatedProgram(path))
        ShowError(QStringLiteral("Não foi possível abrir o arquivo!"));
}

void TfMain::OpenProgramFile(const QString& path)
{
    // Only an existing regular file is opened. A folder or a missing path gets the warning.
    if (!QFileInfo(path).isFile()) {
        ShowWarning(QStringLiteral("Arquivo não encontrado!"));
        return;
    }
    if (!OpenWithAssociatedProgram(path))
        ShowError(QStringLiteral("Não foi possível abrir o arquivo!"));
}

void TfMain::OpenHelpFile() { OpenProgramFile(HelpFile); }

void TfMain::OpenManualFile() { OpenProgramFile(ManualFile); }

bool TfMain::eventFilter(QObject* watched, QEvent* event)
{
    // The client area shrinks when the tab row appears with the first window (or the
    // main window is made smaller): the open windows stay within it.
    if (event->type() == QEvent::Resize && m_clientArea && watched == m_clientArea->viewport())
        FitWindowsIntoClientArea();
    // Without a help viewer that opens a topic by its number, F1 opens the help file.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Plain F1 only, without auto-repeat, so holding the key opens the help once. Returning
        // true keeps F1 from every other handler.
        if (key->key() == Qt::Key_F1 && key->modifiers() == Qt::NoModifier && !key->isAutoRepeat()) {
            OpenHelpFile();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// ---- Open windows and the tab row ----

void TfMain::ArrangeWindows(const QString& actionName)
{
    if (actionName == u"WindowCascade") {
        // Cascading takes every window, while tiling takes only the visible, unminimised ones.
        m_clientArea->cascadeSubWindows();
        return;
    }
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_clientArea->subWindowList())
        if (window->isVisible() && !window->isMinimized())
            windows << window;
    const Qt::Orientation orientation = actionName == u"WindowTileHorizontal" ? Qt::Horizontal : Qt::Vertical;
    // TiledRects gets the window count, the viewport rectangle and the orientation. The loop
    // follows the rectangles it returns, one for each window.
    const QList<QRect> rects = TiledRects(int(windows.size()), m_clientArea->viewport()->rect(), orientation);
    for (int i = 0; i < rects.size(); ++i) {
        // A maximised frame is first restored to normal, since it would otherwise ignore the new
        // geometry.
        if (windows[i]->isMaximized())
            windows[i]->showNormal();
        windows[i]->setGeometry(rects[i]);
    }
}

void TfMain::updateArrangeActions()
{
    // The arrange actions are on only while the client area holds at least one frame.
    const bool open = !m_clientArea->subWindowList().isEmpty();
    for (const char* name : {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical"})
        if (QAction* action = m_actions.value(QLatin1String(name)))
            action->setEnabled(open);
}

void TfMain::showWindowOfTab(int index)
{
    const QString name = m_tabs->windowName(index);
    if (name.isEmpty())
        return;
    for (QMdiSubWindow* frame : m_clientArea->subWindowList()) {
        // Frames are matched by their widget's object name, and hidden frames are passed over.
        if (!frame->widget() || frame->widget()->objectName() != name || !frame->isVisible())
            continue;
        if (frame->isMinimized())
            frame->showNormal();
        m_clientArea->setActiveSubWindow(frame);
    }
    // Keeps the tab row on this index when the call came from a click and not from a change of
    // current tab.
    if (m_tabs->currentIndex() != index)
        m_tabs->setCurrentIndex(index);
}

void TfMain::subWindowActivated(QMdiSubWindow* window)
{
    // A register's own menu joins the menu bar while it is the active window.
    auto* registro = window ? qobject_cast<TfzRegistro*>(window->widget()) : nullptr;
    // Only a TfzRegistro that has a menu contributes one. A null window removes any merged menu.
    QAction* wanted = registro && registro->menu() ? registro->menu()->menuAction() : nullptr;
    if (m_mergedMenu == wanted)
        return;
    if (m_mergedMenu)
        menuBar()->removeAction(m_mergedMenu);
    m_mergedMenu = wanted;
    if (wanted)
        menuBar()->insertAction(m_windowsMenu ? m_windowsMenu->menuAction() : nullptr, wanted);
}

void TfMain::closeWindowsNamed(const QString& name)
{
    // Closes every MDI frame and every visible top-level window with that object name.
    for (QMdiSubWindow* frame : m_clientArea->subWindowList())
        if (frame->widget() && frame->widget()->objectName() == name)
            frame->close();
    for (QWidget* window : QApplication::topLevelWidgets())
        if (window != this && window->objectName() == name && window->isVisible())
            window->close();
}

void TfMain::CloseActiveTabWindow()
{
    const QString name = m_tabs->windowName(m_tabs->currentIndex());
    if (!name.isEmpty())
        closeWindowsNamed(name);
}

void TfMain::CloseAllTabWindows()
{
    if (!AskYesNo(QStringLiteral("Fechar todas as janelas?"), QStringLiteral("Yes")))
        return;
    // Works from the last tab down, so the indices still to visit stay valid if closing a window
    // removes its tab.
    for (int i = m_tabs->count() - 1; i >= 0; --i)
        closeWindowsNamed(m_tabs->windowName(i));
}

void TfMain::CloseChildWindows() { closeOtherWindows(true); }

void TfMain::closeOtherWindows(bool keepPreferencesAndWelcome)
{
    // With the flag off, no window is kept.
    const auto kept = [&](const QWidget* window) { return keepPreferencesAndWelcome && KeptWindow(window); };
    for (QMdiSubWindow* frame : m_clientArea->subWindowList())
        if (!kept(frame->widget()))
            frame->close();
    // Takes a copy of the list first, since closing windows may change the set of top-level
    // widgets.
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        if (window != this && window->isVisible() && !kept(window))
            window->close();
    }
}

// ---- Visual style ----

QList<QAction*> TfMain::themeActions() const { return m_themeGroup->actions(); }

void TfMain::ApplySavedTheme()
{
    const QString saved = IniReadString(UxPreferencesPath(), "Theme", "SkinName", PlainStyleName);
    // The check follows the style actually applied, which ApplyVisualStyle returns and which may
    // differ from the saved name.
    m_styleName = ApplyVisualStyle(saved);
    for (QAction* item : m_themeGroup->actions())
        item->setChecked(item->data().toString() == m_styleName);
}

void TfMain::ChooseTheme(const QString& styleName)
{
    for (QAction* item : m_themeGroup->actions())
        if (item->data().toString() == styleName)
            item->setChecked(true);
    // The style is applied even when writing the preference fails, and the error is reported.
    m_styleName = styleName;
    if (!IniWriteString(UxPreferencesPath(), "Theme", "SkinName", styleName))
        ShowError(QStringLiteral("Não foi possível gravar o arquivo \"%1\"!").arg(UxPreferencesPath()));
    // The open windows take the new look where they stand: nothing typed in them is lost.
    UpdatesSuspended suspended(this);
    ApplyVisualStyle(styleName);
    // Swallows the next non-spontaneous show event in showEvent.
    m_themeChanged = true;
}

// ---- Side panel ----

int TfMain::sidePanelWidth() const { return m_splitter->isVisible() ? m_groupBar->width() : m_panelWidth; }

void TfMain::setSidePanelWidth(int width)
{
    // Clamped between 120 and DefaultGroupPanelWidth. A saved 50 becomes 120.
    m_panelWidth = qBound(MinimumPanelWidth, width, DefaultGroupPanelWidth);
    m_groupBar->resize(m_panelWidth, m_groupBar->height());
    // For example, a 1000-pixel splitter with a 200-pixel panel gets {200, 793}. The second size
    // never drops below 1.
    m_splitter->setSizes({m_panelWidth, qMax(1, m_splitter->width() - m_panelWidth - SizeBarWidth)});
}

void TfMain::RestoreGroupBarState()
{
    // The stored state is read against the names of the groups that exist now.
    const GroupBarState state = ReadGroupBarState(UxPreferencesPath(), m_groupBar->groupNames());
    for (auto it = state.opened.cbegin(); it != state.opened.cend(); ++it)
        m_groupBar->setGroupOpen(it.key(), it.value());
    setSidePanelWidth(state.panelWidth);
}

void TfMain::SaveGroupBarState()
{
    GroupBarState state;
    for (const QString& name : m_groupBar->groupNames())
        state.opened[name] = m_groupBar->isGroupOpen(name);
    state.panelWidth = sidePanelWidth();
    // A write failure is reported, and the close continues.
    const QString error = WriteGroupBarState(UxPreferencesPath(), state);
    if (!error.isEmpty())
        ShowError(error);
}

void TfMain::RecordLogout()
{
    // Nothing is written when no user is logged in.
    if (CurrentUserId.isEmpty())
        return;
    Audit::WriteNow({Audit::Logout, QStringLiteral("USUARIO"), CurrentUserId, QString(), QString()});
}

void TfMain::closeEvent(QCloseEvent* event)
{
    // Nothing is kept: preferences and welcome close too. Then the logout is recorded, the
    // passphrases are forgotten, the connections are closed where configured, the layout is saved
    // and the background work ends. The close is always accepted.
    closeOtherWindows(false);
    RecordLogout();
    ForgetSigningPassphrases();
    if (m_connectionManager && ClosesConnectionsAtExit(AnyDacIniPath()))
        m_connectionManager->FechaConexao();
    SaveGroupBarState();
    m_automaticBackup->atProgramEnd();
    m_noticeWorker->stop();
    event->accept();
}
