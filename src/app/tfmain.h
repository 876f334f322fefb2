#pragma once
// The program's frame: a maximised window with the menus, the tool bar, the
// tab row of the open windows, the side group bar and the client area. Its
// creation installs the Brazilian formats, the help paths, the saved visual
// style and the settings reset of a new version; its first showing runs the
// schema check and the login; its activation shows the message the schema
// check may have left and the welcome window; closing it closes every other
// window, the connections on a database server, and saves the group bar.
#include <QHash>
#include <QMainWindow>
#include <QPointer>

class QAction;
class QActionGroup;
class QIcon;
class QLabel;
class QMdiArea;
class SessionLock;
class QMdiSubWindow;
class QMenu;
class QSplitter;
class QToolBar;
class TfGroupBar;
class TfWindowTabs;
class TfxDACManager;
class TfzForm;
struct MainActionDef;

// " Quelvo 2016 -- Versão 16.1.0.0 -- 04/04/2023 -- Copyright ..."
QString MainStatusText();

class AutomaticBackup;
class NoticeWorker;

class TfMain : public QMainWindow {
    Q_OBJECT
public:
    // The connection manager is closed at exit on a database server; it is
    // owned by start-up and may be null (no connections to close).
    explicit TfMain(TfxDACManager* connectionManager = nullptr, QWidget* parent = nullptr);
    ~TfMain() override;

    QMdiArea* clientArea() const { return m_clientArea; }
    QString statusText() const;
    // The status line's words about the last verified backup (read again now).
    QString backupStatusText();
    QToolBar* toolBar() const { return m_toolBar; }
    TfWindowTabs* windowTabs() const { return m_tabs; }
    TfGroupBar* groupBar() const { return m_groupBar; }

    // The action of that name ("acCadastrarPaciente", "WindowCascade"); null when unknown.
    QAction* action(const QString& name) const { return m_actions.value(name); }
    // The items of the "Tema" menu, in menu order.
    QList<QAction*> themeActions() const;
    QString currentStyleName() const { return m_styleName; }
    // The open window of a tab action, if any.
    TfzForm* actionWindow(const QString& actionName) const;

    int sidePanelWidth() const;
    void setSidePanelWidth(int width);

    // Adds the window's tab unless one of its name exists, selects it and hands
    // the tab row to the window.
    void AddTabControl(TfzForm* window, const QIcon& image, const QString& hint);
    // Enables the actions of the profile table for the profile.
    void ApplyProfile(const QString& profile);
    // Checks the "Tema" item, stores and applies the style, closes the child windows.
    void ChooseTheme(const QString& styleName);
    // Closes every window except this one and the preference and welcome windows.
    void CloseChildWindows();
    // The tab row's commands.
    void CloseActiveTabWindow();
    void CloseAllTabWindows();

    void RestoreGroupBarState();
    void SaveGroupBarState();

    // The lock after a time without keyboard or mouse.
    SessionLock* sessionLock() const { return m_sessionLock; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createClientArea();
    void createThemeItems();
    void ApplySavedTheme();
    void WatchServerConnection();

    void FormShow();
    void FormActivate();
    void PublishWindowMetrics();
    void ShowWelcome();

    void executeAction(const MainActionDef& definition);
    void OpenTabWindow(const MainActionDef& definition);
    void OpenModalWindow(const QString& actionName);
    void OpenFileAction(const MainActionDef& definition);
    void ArrangeWindows(const QString& actionName);
    void Login();
    void RecordLogout();   // in the trail, when a user is logged in
    void OpenBackupRestore();
    void OpenHelpFile();
    void OpenManualFile();
    void OpenProgramFile(const QString& path);

    void closeOtherWindows(bool keepPreferencesAndWelcome);
    void closeWindowsNamed(const QString& name);
    void showWindowOfTab(int index);
    void subWindowActivated(QMdiSubWindow* window);
    void updateArrangeActions();
    // Brings every window that is neither maximised nor minimised back inside the client area.
    void FitWindowsIntoClientArea();

    TfxDACManager* m_connectionManager;
    QMdiArea* m_clientArea = nullptr;
    SessionLock* m_sessionLock = nullptr;
    QLabel* m_statusText = nullptr;
    QLabel* m_backupStatus = nullptr;
    AutomaticBackup* m_automaticBackup = nullptr;
    NoticeWorker* m_noticeWorker = nullptr;
    void refreshBackupStatus();
    QToolBar* m_toolBar = nullptr;
    TfWindowTabs* m_tabs = nullptr;
    TfGroupBar* m_groupBar = nullptr;
    QSplitter* m_splitter = nullptr;
    QActionGroup* m_themeGroup = nullptr;
    QMenu* m_windowsMenu = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QPointer<TfzForm>> m_windows;   // by action name
    QPointer<QWidget> m_welcome;
    QPointer<QAction> m_mergedMenu;
    QString m_styleName;
    int m_panelWidth;
    bool m_shown = false;
    bool m_themeChanged = false;  // set by a style change: the next showing repeats nothing
};
