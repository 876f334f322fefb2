// The main window driven offscreen on a fresh database: menus and items from
// the action table, the profile table after each login, one tab per action,
// the tab row's commands, the visual styles, the group bar across a restart,
// and the open-file and manual actions.
#include "app/actionwindows.h"
#include "app/fileopener.h"
#include "app/tfgroupbar.h"
#include "app/tfmain.h"
#include "app/tfwindowtabs.h"
#include "app/themes.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/tfdac.h"
#include "forms/generalerror.h"
#include "forms/tfzform.h"
#include "recordingmessages.h"
#include "tempdatabase.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <functional>
#include <QScopeGuard>
#include <QStyle>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarexame.h"

namespace {

// The login window of these tests: it "logs in" the profile it was given.
class FakeLogin : public QDialog {
public:
    // The profile the fake login writes into CurrentProfile each time it is shown; Frame's
    // constructor sets it, and profileTable changes it before the second login so that login
    // leaves the row's profile.
    static inline QString profile;
    // Counts showings across one test function; init sets it back to zero, so the login run by
    // Frame's show makes it 1, and profileTable's second login makes it 2.
    static inline int shown = 0;
    // Runs while the window is up, before it is accepted (the login of a slow typist).
    static inline std::function<void()> whileShown;

protected:
    // The profile is set as the dialog shows, but accepting waits for a zero-delay timer, so
    // accept runs from the event loop after the show event has finished, not from inside it.
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        ++shown;
        CurrentProfile = profile;
        // The hook, if set, runs in this queued callback before accept, so it sees the frame while
        // the login window is still up.
        QTimer::singleShot(0, this, [this] {
            // Empty by default; only loginOverOpenWindows sets it, and its scope guard clears it
            // again.
            if (whileShown)
                whileShown();
            accept();
        });
    }
};

// Counts the title changes of a window.
class TitleChanges : public QObject {
public:
    // The filter is installed on the given window at construction, so changes before that are not
    // counted; count starts at zero.
    explicit TitleChanges(QWidget* window) { window->installEventFilter(this); }
    int count = 0;

protected:
    // Returns false so the title change still reaches the window; only WindowTitleChange events
    // are counted, nothing else.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::WindowTitleChange)
            ++count;
        return false;
    }
};

// Registers a factory that makes a bare TfzForm with the given object name and caption, standing
// in for the real register windows; the strings are captured by value, so they stay valid after
// this call returns.
void RegisterFakeWindow(const QString& action, const QString& windowName, const QString& caption)
{
    RegisterActionWindow(action, [=] {
        auto* window = new TfzForm(windowName);
        window->setWindowTitle(caption);
        return window;
    });
}

// Lets closed windows go (their frames are deleted later) and queued updates run.
void Settle()
{
    // Three rounds, because work done in one round, such as a frame deleted later, can post
    // further events that only the next round delivers.
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Reads the enabled state of the action the main window finds under that object name.
bool IsEnabled(TfMain& window, const QString& action) { return window.action(action)->isEnabled(); }

// Lists the windowName of each tab in tab order, so a comparison checks the order of the tabs as
// well as which are present.
QStringList TabNames(const TfWindowTabs* tabs)
{
    QStringList names;
    for (int i = 0; i < tabs->count(); ++i)
        names << tabs->windowName(i);
    return names;
}

// A fresh database and settings folder, a main window shown and logged in.
struct Frame {
    // Members are destroyed in reverse order, so the window goes first, then the message recorder,
    // and the database last, after everything that might still use it.
    TempDatabase db;
    RecordingMessages messages;
    std::unique_ptr<TfMain> window;

    // Writes Interface/Welcome = N into the preferences file before the window exists, so each
    // frame starts from that setting; the default profile is Gestor.
    explicit Frame(const QString& profile = QStringLiteral("Gestor"))
    {
        IniWriteString(UxPreferencesPath(), "Interface", "Welcome", "N");
        FakeLogin::profile = profile;
        open();
    }
    // QVERIFY in a void function returns early on failure; showing the window runs the fake login
    // once.
    void open()
    {
        window = std::make_unique<TfMain>();
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    // Closing before resetting lets the close save its state to the preferences, and Settle
    // deletes the old frames before the new window reads those preferences back.
    void restart()
    {
        window->close();
        window.reset();
        Settle();
        open();
    }
};

// The four actions whose windows initTestCase replaces with fakes; cleanupTestCase unregisters
// them, and the tests that install the real exam register restore the fake afterwards.
const QStringList TabActions = {"acCadastrarPaciente", "acAgendar", "acEmitirRecibo", "acCadastrarExame"};

} // namespace

// Drives TfMain with fakes registered once for the whole class; each test builds its own Frame, so
// no window or database carries over from one test to the next.
class MainWindowTest : public QObject {
    Q_OBJECT

private slots:
    // The welcome factory returns a plain QWidget rather than a TfzForm, and profileTable later
    // finds it still visible among the top-level widgets after a login has closed the windows in
    // the window area.
    void initTestCase()
    {
        RegisterActionWindow("acLogin", [] { return new FakeLogin; });
        RegisterFakeWindow("acCadastrarPaciente", "fCadastrarPaciente", "Cadastrar Pacientes");
        RegisterFakeWindow("acAgendar", "fAgendar", "Agendar Consultas");
        RegisterFakeWindow("acEmitirRecibo", "fEmitirRecibo", "Emitir Recibos");
        RegisterFakeWindow("acCadastrarExame", "fCadastrarExame", "Cadastrar Exames");
        RegisterActionWindow("acWelcome", [] {
            auto* welcome = new QWidget;
            welcome->setObjectName("fWelcome");
            return welcome;
        });
    }

    // Also returns the application to the plain style, since themeChange alters the style of the
    // whole application.
    void cleanupTestCase()
    {
        for (const QString& action : TabActions + QStringList{"acLogin", "acWelcome"})
            UnregisterActionWindow(action);
        ApplyVisualStyle(PlainStyleName);
    }

    // Runs before every test function and data row, so each row starts with no profile and a zero
    // login count.
    void init()
    {
        CurrentProfile.clear();
        FakeLogin::shown = 0;
    }

    // Checks, in order: the menu bar titles, the Agenda menu, the theme captions against their
    // tooltips, the tool bar, the group headers, and the default side panel width of 250.
    void menusToolBarAndGroupBar()
    {
        Frame frame;
        TfMain& window = *frame.window;
        QStringList titles;
        QMenu* agenda = nullptr;
        QMenu* themes = nullptr;
        // The two menus are picked out by their text; if neither matches, the pointers stay null
        // and the check below fails.
        for (QAction* item : window.menuBar()->actions()) {
            titles << item->text();
            if (item->text() == "Agenda")
                agenda = item->menu();
            if (item->text() == "Tema")
                themes = item->menu();
        }
        QCOMPARE(titles, QStringList({"Cadastro", "Agenda", "Consulta", "Emissão", "Relatórios", "Ferramentas",
                                      "Documentos", "Sistema", "Tema", "Ajuda", "Janelas"}));
        QVERIFY(agenda && themes);
        // Agenda opens with a separator and then three items; the leading blank in " Agendar
        // Consultas" is part of the expected text.
        QCOMPARE(agenda->actions().size(), 4);
        QVERIFY(agenda->actions()[0]->isSeparator());
        QCOMPARE(agenda->actions()[1]->text(), QString(" Agendar Consultas"));
        QCOMPARE(agenda->actions()[2]->text(), QString("Lembretes"));
        QCOMPARE(agenda->actions()[3]->text(), QString("Feriados"));

        QStringList captions, hints;
        for (QAction* item : themes->actions())
            captions << item->text(), hints << item->toolTip();
        // Pairs by position with the hints below, so "Café" goes with "Smokey Quartz Kamri" and
        // "Windows" with itself.
        QCOMPARE(captions, QStringList({"Windows", "Azul", "Azul Metrópolis", "Branco", "Café", "Cinza", "Prata",
                                        "Safira", "Verde Metrópolis"}));
        QCOMPARE(hints, QStringList({"Windows", "Luna", "Metropolis UI Blue", "Light", "Smokey Quartz Kamri",
                                     "Amethyst Kamri", "Lavender Classico", "Sapphire Kamri",
                                     "Metropolis UI Green"}));

        QStringList tools;
        for (QAction* item : window.toolBar()->actions())
            tools << item->toolTip();
        QCOMPARE(tools, QStringList({"Preferências", "Backup/Restore", "Central Documentos",
                                     "Atualizar Versão (verificar atualizações)"}));
        QCOMPARE(window.action("acArquivosXLS")->text(), QString("xls"));
        QCOMPARE(window.action("WindowTileVertical")->toolTip(), QString("Tile Vertical"));

        // Headers are read in groupNames order, giving five groups; the menu bar has more entries
        // than the group bar.
        QStringList groups;
        for (const QString& name : window.groupBar()->groupNames())
            groups << window.groupBar()->groupHeader(name)->text();
        QCOMPARE(groups, QStringList({"Cadastro", "Agenda", "Consulta", "Emissão", "Relatórios"}));
        QCOMPARE(window.sidePanelWidth(), 250);
    }

    // Each row lists which of the controlled actions end up enabled; Secretaria gets the nine
    // agenda actions, Profissional adds two, and Gestor adds four.
    void profileTable_data()
    {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QStringList>("enabled");   // of the actions the table controls
        const QStringList agenda = {"acAgendar", "acLembretes", "acEmitirReceita", "acEmitirAtestado",
                                    "acSolicitarExame", "acEmitirRecibo", "acProfissionalAgenda", "acPacienteAgenda",
                                    "acListaLigacoes"};
        // 9 agenda actions plus 4 more gives 13, the whole controlled list, so Gestor has every
        // controlled action enabled.
        QTest::newRow("Gestor") << "Gestor"
                                << agenda + QStringList{"acRealizarConsulta", "acHistoricoPaciente", "acCadastrarUsuario", "acAuditoria"};
        QTest::newRow("Profissional") << "Profissional"
                                      << agenda + QStringList{"acRealizarConsulta", "acHistoricoPaciente"};
        QTest::newRow("Secretaria") << "Secretaria" << agenda;
        QTest::newRow("Apoio") << "Apoio" << QStringList();
        // The profile is matched with its letter case, so "gestor" enables nothing, just as an
        // empty or unknown profile does.
        QTest::newRow("letter case counts") << "gestor" << QStringList();
        QTest::newRow("no profile") << "" << QStringList();
        QTest::newRow("unknown profile") << "Administrador" << QStringList();
    }

    // Each login applies the table to the profile it leaves, after closing the open windows.
    void profileTable()
    {
        // Frame logs in as Gestor and opens one tab window and the welcome window; then a second
        // login with the row's profile must close the tab window and apply the table.
        QFETCH(QString, profile);
        QFETCH(QStringList, enabled);
        const QStringList controlled = {"acAgendar", "acLembretes", "acRealizarConsulta", "acHistoricoPaciente", "acEmitirReceita",
                                        "acEmitirAtestado", "acSolicitarExame", "acEmitirRecibo",
                                        "acProfissionalAgenda", "acPacienteAgenda", "acListaLigacoes",
                                        "acCadastrarUsuario", "acAuditoria"};
        Frame frame;
        TfMain& window = *frame.window;
        // 1 from the login run when Frame showed the window.
        QCOMPARE(FakeLogin::shown, 1);
        window.action("acCadastrarPaciente")->trigger();
        window.action("acWelcome")->trigger();
        QVERIFY(window.actionWindow("acCadastrarPaciente"));

        FakeLogin::profile = profile;
        // Settle lets the closed windows be deleted before the window area and the tab row are
        // counted.
        window.action("acLogin")->trigger();
        Settle();
        QCOMPARE(FakeLogin::shown, 2);
        QCOMPARE(CurrentProfile, profile);
        QVERIFY(window.clientArea()->subWindowList().isEmpty());
        QCOMPARE(window.windowTabs()->count(), 0);
        // The welcome window is a top-level widget, not part of the window area, so it is looked
        // for among the application's top-level widgets.
        QWidget* welcome = nullptr;
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == "fWelcome" && top->isVisible())
                welcome = top;
        QVERIFY2(welcome, "the welcome window stays open");
        // Closed here so the top-level window does not stay up after this row.
        welcome->close();

        // Every controlled action must be enabled exactly when the row lists it; qPrintable(name)
        // names the action in a failure.
        for (const QString& name : controlled)
            QVERIFY2(IsEnabled(window, name) == enabled.contains(name), qPrintable(name));
        // Actions outside the table stay enabled for every profile, even an empty or unknown one.
        for (const QString& name : {"acCadastrarPaciente", "acCadastrarLocal", "acPreferences", "acBackupRestore",
                                    "acCentralDocumentos", "acArquivosPDF", "acLogin", "acSair", "acSobre",
                                    "acManualCHM", "acAtualizarVersao", "acWelcome"})
            QVERIFY2(IsEnabled(window, name), qPrintable(name));
    }

    // The tab tooltip can differ from the caption: "Pacientes" for the patients register, and "
    // Agendar Consultas" with its leading blank, as in the menu.
    void oneTabPerAction_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("hint");
        QTest::newRow("Pacientes") << "acCadastrarPaciente" << "fCadastrarPaciente" << "Cadastrar Pacientes"
                                   << "Pacientes";
        QTest::newRow("Agendar") << "acAgendar" << "fAgendar" << "Agendar Consultas" << " Agendar Consultas";
        QTest::newRow("Recibos") << "acEmitirRecibo" << "fEmitirRecibo" << "Emitir Recibos" << "Emitir Recibos";
    }

    void oneTabPerAction()
    {
        QFETCH(QString, action);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        QFETCH(QString, hint);
        Frame frame;
        TfMain& window = *frame.window;
        TfWindowTabs* tabs = window.windowTabs();
        QMdiArea* area = window.clientArea();
        // With no window open, the window-arrangement actions start disabled.
        QVERIFY(!IsEnabled(window, "WindowCascade"));

        window.action(action)->trigger();
        // A QPointer, so that after the close below the test can see the form was deleted.
        QPointer<TfzForm> first = window.actionWindow(action);
        QVERIFY(first && first->isVisible());
        // The form's PageControl is the main window's tab row.
        QCOMPARE(first->PageControl.data(), static_cast<QTabBar*>(tabs));
        QCOMPARE(tabs->count(), 1);
        QCOMPARE(tabs->tabText(0), caption);
        QCOMPARE(tabs->tabToolTip(0), hint);
        QCOMPARE(tabs->windowName(0), windowName);
        // Only the active tab carries a close button; once another tab is current, tab 0 has none
        // on its right side.
        QVERIFY(tabs->activeCloseButton());
        for (const char* name : {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical"})
            QVERIFY2(IsEnabled(window, name), name);

        // Another window comes in front; the action brings its own window back.
        window.action("acCadastrarExame")->trigger();
        QCOMPARE(tabs->count(), 2);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(area->activeSubWindow()->widget()->objectName(), QString("fCadastrarExame"));
        QVERIFY(!tabs->tabButton(0, QTabBar::RightSide));
        // Triggering the action again reuses the window already open: still two frames, and the
        // first tab becomes current.
        window.action(action)->trigger();
        QCOMPARE(window.actionWindow(action), first.data());
        QCOMPARE(area->subWindowList().size(), 2);
        QCOMPARE(TabNames(tabs), QStringList({windowName, "fCadastrarExame"}));
        QCOMPARE(area->activeSubWindow()->widget(), first.data());
        QCOMPARE(tabs->currentIndex(), 0);

        // Selecting a tab shows its window, restoring it when minimised.
        area->activeSubWindow()->showMinimized();
        tabs->setCurrentIndex(1);
        QCOMPARE(area->activeSubWindow()->widget()->objectName(), QString("fCadastrarExame"));
        tabs->setCurrentIndex(0);
        QCOMPARE(area->activeSubWindow()->widget(), first.data());
        QVERIFY(!area->activeSubWindow()->isMinimized());

        // The active tab's close button closes its window and the tab goes with it.
        static_cast<QAbstractButton*>(tabs->activeCloseButton())->click();
        // The close only schedules the deletion; Settle delivers it, so the QPointer is null by
        // the next check.
        Settle();
        QVERIFY(!first);
        QCOMPARE(TabNames(tabs), QStringList({"fCadastrarExame"}));
        QVERIFY(!window.actionWindow(action));
        // A new window is made after the old one is gone, and its tab goes after the exam tab,
        // giving two tabs.
        window.action(action)->trigger();
        QVERIFY(window.actionWindow(action));
        QCOMPARE(tabs->count(), 2);
    }

    void closeAllWindows_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }

    // The queued answer is taken by the confirmation question: Yes closes all three remaining
    // windows, No keeps them, and the cascade action follows whether any frame is left.
    void closeAllWindows()
    {
        QFETCH(bool, answer);
        Frame frame;
        TfMain& window = *frame.window;
        for (const QString& action : TabActions)
            window.action(action)->trigger();
        QCOMPARE(window.windowTabs()->count(), 4);

        // "Fechar a janela" closes only the active tab's window.
        window.windowTabs()->setCurrentIndex(1);
        // Tab 1 is fAgendar, given the order of TabActions, so only it goes and the other three
        // remain in order.
        window.windowTabs()->closeWindowAction()->trigger();
        Settle();
        QCOMPARE(TabNames(window.windowTabs()), QStringList({"fCadastrarPaciente", "fEmitirRecibo", "fCadastrarExame"}));

        // Cleared so the confirmation question is the only text recorded.
        frame.messages.clear();
        frame.messages.answers = {answer};
        window.windowTabs()->closeAllAction()->trigger();
        Settle();
        QCOMPARE(frame.messages.texts, QStringList({"Fechar todas as janelas?"}));
        QCOMPARE(window.windowTabs()->count(), answer ? 0 : 3);
        QCOMPARE(window.clientArea()->subWindowList().size(), answer ? 0 : 3);
        QCOMPARE(IsEnabled(window, "WindowCascade"), !answer);
    }

    void themeChange_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("styleName");
        QTest::newRow("Café") << "Café" << "Smokey Quartz Kamri";
        QTest::newRow("Verde Metrópolis") << "Verde Metrópolis" << "Metropolis UI Green";
        QTest::newRow("Windows") << "Windows" << "Windows";
    }

    void themeChange()
    {
        QFETCH(QString, caption);
        QFETCH(QString, styleName);
        Frame frame;
        TfMain& window = *frame.window;
        // The frame starts on "Windows"; ChooseTheme then picks the plain style explicitly, as a
        // user would.
        QCOMPARE(window.currentStyleName(), QString("Windows"));
        window.ChooseTheme(PlainStyleName);   // the user picks "Windows" first
        // Each of the four windows is opened and closed once under the first style before two are
        // opened again and left open through the change.
        for (const QString& action : TabActions) {
            window.action(action)->trigger();
            Settle();
            window.CloseChildWindows();
        }
        window.action("acCadastrarPaciente")->trigger();
        window.action("acAgendar")->trigger();
        // Notes typed and not yet saved in an open window.
        QPointer<TfzForm> consultation = window.actionWindow("acAgendar");
        // Parented to the form, so it is deleted with it; its text staying unchanged shows the
        // open window was kept, not rebuilt.
        auto* notes = new QPlainTextEdit(consultation);
        notes->setPlainText("Paciente relata dor há três dias");

        QAction* item = nullptr;
        // Picks the theme action by its caption; if none matches, item stays null and the check
        // below fails.
        for (QAction* candidate : window.themeActions())
            if (candidate->text() == caption)
                item = candidate;
        QVERIFY(item);
        item->trigger();
        Settle();
        // The preferences keep the style name, not the caption: choosing "Café" saves "Smokey
        // Quartz Kamri".
        QCOMPARE(IniReadString(UxPreferencesPath(), "Theme", "SkinName", "?"), styleName);
        // Exactly one theme action, the one chosen, is checked afterwards.
        for (QAction* other : window.themeActions())
            QCOMPARE(other->isChecked(), other == item);
        // The open windows stay, with what was typed in them, and take the new colours in place.
        QVERIFY(consultation);
        QCOMPARE(notes->toPlainText(), QString("Paciente relata dor há três dias"));
        QCOMPARE(window.clientArea()->subWindowList().size(), 2);
        QCOMPARE(TabNames(window.windowTabs()), QStringList({"fCadastrarPaciente", "fAgendar"}));
        QVERIFY(frame.messages.texts.isEmpty());
        // Both the editor inside the open window and the application palette take the new Window
        // colour.
        QCOMPARE(notes->palette().color(QPalette::Window), StylePalette(styleName).color(QPalette::Window));
        QCOMPARE(qApp->palette().color(QPalette::Window), StylePalette(styleName).color(QPalette::Window));
        // A style other than the plain one is drawn with Fusion and must change the Window colour
        // away from the plain one.
        if (styleName != PlainStyleName) {
            QCOMPARE(QApplication::style()->name(), QString("fusion"));
            QVERIFY(qApp->palette().color(QPalette::Window) != StylePalette(PlainStyleName).color(QPalette::Window));
        }
        // Every part of the frame and of a window opened afterwards takes the new colours.
        window.action("acCadastrarExame")->trigger();
        Settle();
        const QColor wanted = StylePalette(styleName).color(QPalette::Window);
        // Widgets with their own palette or style sheet do not inherit colours, so only the others
        // are held to the new Window colour.
        for (QWidget* part : window.findChildren<QWidget*>())
            if (!part->testAttribute(Qt::WA_SetPalette) && !part->testAttribute(Qt::WA_StyleSheet))
                QVERIFY2(part->palette().color(QPalette::Window) == wanted, part->metaObject()->className());
        window.CloseChildWindows();
        Settle();
        // The frame shown again after the change repeats neither the check nor the login.
        window.hide();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(FakeLogin::shown, 1);

        // The next start applies the saved style.
        frame.restart();
        QCOMPARE(frame.window->currentStyleName(), styleName);
        for (QAction* other : frame.window->themeActions())
            QCOMPARE(other->isChecked(), other->text() == caption);
        ApplyVisualStyle(PlainStyleName);
    }

    // While the login window is up after closing the open windows (maximised or not),
    // the frame stays quiet: no tab of a closed window, no title set again and again.
    void loginOverOpenWindows_data()
    {
        QTest::addColumn<bool>("maximised");
        QTest::newRow("normal") << false;
        QTest::newRow("maximised") << true;
    }
    // With maximised windows the frame's title can change as windows come and go, which the title
    // count below watches.
    void loginOverOpenWindows()
    {
        QFETCH(bool, maximised);
        Frame frame;
        TfMain& window = *frame.window;
        for (const QString& action : TabActions) {
            window.action(action)->trigger();
            if (maximised)
                window.actionWindow(action)->mdiSubWindow()->showMaximized();
        }
        Settle();
        QCOMPARE(window.windowTabs()->count(), 4);

        // Installed only after the windows are open and settled, so only title changes from the
        // login onward are counted.
        TitleChanges titles(&window);
        int tabsDuringLogin = -1;
        int framesDuringLogin = -1;
        int titlesDuringLogin = -1;
        // Runs inside the fake login before it is accepted; the 300 ms wait lets queued and timed
        // updates run, then the counts are sampled. The -1 starting values make the checks fail if
        // the hook never ran.
        FakeLogin::whileShown = [&] {
            const int before = titles.count;
            QTest::qWait(300);
            titlesDuringLogin = titles.count - before;
            tabsDuringLogin = window.windowTabs()->count();
            framesDuringLogin = 0;
            for (QMdiSubWindow* sub : window.clientArea()->subWindowList())
                framesDuringLogin += sub->isVisible() ? 1 : 0;
        };
        // Clears the hook when the test function returns, even early through a failed check, so no
        // later login calls a closure that holds references to this function's locals.
        auto reset = qScopeGuard([] { FakeLogin::whileShown = nullptr; });
        // The checks right after trigger need the hook to have run by the time trigger returns.
        window.action("acLogin")->trigger();
        QCOMPARE(tabsDuringLogin, 0);
        QCOMPARE(framesDuringLogin, 0);
        QCOMPARE(titlesDuringLogin, 0);   // the frame's title stays put while the login is up
        Settle();
        // Once the login is done and the windows are gone, the title is the plain program name.
        QCOMPARE(window.windowTitle(), QString("Quelvo 2016"));
        QVERIFY(window.clientArea()->subWindowList().isEmpty());
    }

    // With the group "Emissão" closed at exit, the next start shows it closed.
    void groupBarStateSurvivesRestart()
    {
        Frame frame;
        TfGroupBar* bar = frame.window->groupBar();
        // Clicking the header closes the open group, as isGroupOpen then reports.
        bar->groupHeader("RzGroup4")->click();
        QVERIFY(!bar->isGroupOpen("RzGroup4"));
        frame.window->setSidePanelWidth(200);
        QCOMPARE(frame.window->sidePanelWidth(), 200);

        // The close in restart saves each group as RzGroup<name>Opened ("0" or "1") and the panel
        // width as RzSizePanel; the new window must both save and apply them.
        frame.restart();
        const QString ux = UxPreferencesPath();
        QCOMPARE(IniReadString(ux, "RzGroupBar", "RzGroup4Opened", "?"), QString("0"));
        QCOMPARE(IniReadString(ux, "RzGroupBar", "RzGroup1Opened", "?"), QString("1"));
        QCOMPARE(IniReadString(ux, "RzGroupBar", "RzSizePanel", "?"), QString("200"));
        bar = frame.window->groupBar();
        for (const QString& group : bar->groupNames())
            QCOMPARE(bar->isGroupOpen(group), group != "RzGroup4");
        QCOMPARE(frame.window->sidePanelWidth(), 200);
        QCOMPARE(bar->width(), 200);
    }

    void fileActions_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("chosen");      // file name in the work folder; empty: cancelled
        QTest::addColumn<bool>("exists");
        QTest::addColumn<bool>("opens");           // what the system's opener answers
        QTest::addColumn<QString>("filter");       // expected; empty: no dialog
        QTest::addColumn<QString>("message");
        const QString refused = "Não foi possível abrir o arquivo!";
        // The expected filter is the caption followed by the pattern the dialog gets: the XLS
        // caption reads "(*.xlsX;*.xls)" while its pattern is "(*.xlsx *.xls)".
        const QString pdf = "Arquivos PDF (*.pdf) (*.pdf)";
        QTest::newRow("pdf opened") << "acArquivosPDF" << "Receita 1.pdf" << true << true << pdf << "";
        QTest::newRow("pdf refused") << "acArquivosPDF" << "Receita 1.pdf" << true << false << pdf << refused;
        QTest::newRow("file gone") << "acArquivosTodos" << "sumiu.txt" << false << true << "Todos (*.*) (*)"
                                   << refused;
        QTest::newRow("cancelled") << "acArquivosXLS" << "" << false << true
                                   << "Arquivos XLS (*.xlsX;*.xls) (*.xlsx *.xls)" << "";
        // The manual actions open no dialog; their path is fixed, and a missing help file gives
        // its own message without calling the opener.
        QTest::newRow("help file missing") << "acManualCHM" << "" << false << true << "" << "Arquivo não encontrado!";
        QTest::newRow("manual opened") << "acManualPDF" << "" << true << true << "" << "";
        QTest::newRow("manual refused") << "acManualPDF" << "" << true << false << "" << refused;
    }

    void fileActions()
    {
        QFETCH(QString, action);
        QFETCH(QString, chosen);
        QFETCH(bool, exists);
        QFETCH(bool, opens);
        QFETCH(QString, filter);
        QFETCH(QString, message);
        Frame frame;
        // An empty choice means a cancelled dialog; the two manual actions always use their fixed
        // file instead.
        QString path = chosen.isEmpty() ? QString() : WorkFolder + chosen;
        if (action == "acManualCHM")
            path = HelpFile;
        if (action == "acManualPDF")
            path = ManualFile;
        // Creates an empty file only for rows that have one; "file gone" returns a path that was
        // never created, so the opener is never called and the refusal message comes instead.
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QStringList dialogs, opened;
        // The stub records "folder|filter" for each dialog and returns the path, or empty for a
        // cancel; the previous chooser and opener are put back right after the trigger.
        const FileChooser oldChooser = SetFileChooser([&](QWidget*, const QString& folder, const QString& f) {
            dialogs << folder + '|' + f;
            return chosen.isEmpty() ? QString() : path;
        });
        const FileOpener oldOpener = SetFileOpener([&](const QString& file) {
            opened << file;
            return opens;
        });
        frame.messages.clear();
        frame.window->action(action)->trigger();
        SetFileChooser(oldChooser);
        SetFileOpener(oldOpener);

        // When a filter is expected, exactly one dialog opened, in WorkFolder; the opener is
        // called once with the path only when the file exists.
        QCOMPARE(dialogs, filter.isEmpty() ? QStringList() : QStringList{WorkFolder + '|' + filter});
        QCOMPARE(opened, exists ? QStringList{path} : QStringList());
        QCOMPARE(frame.messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // The tab row appears with the first window and goes with the last; the side panel stays put.
    void sidePanelStaysPutWithTheTabRow()
    {
        Frame f;
        TfGroupBar* bar = f.window->groupBar();
        // The group bar's top-left corner in window coordinates, taken before any tab row, must be
        // the same once the tab row appears and after it goes.
        const QPoint before = bar->mapTo(f.window.get(), QPoint(0, 0));
        f.window->action("acCadastrarPaciente")->trigger();
        Settle();
        QVERIFY(f.window->windowTabs()->isVisible() && f.window->windowTabs()->count() == 1);
        QCOMPARE(bar->mapTo(f.window.get(), QPoint(0, 0)), before);
        f.window->CloseChildWindows();
        Settle();
        QCOMPARE(bar->mapTo(f.window.get(), QPoint(0, 0)), before);
    }

    // The transaction-limit end met while a register opens leaves through the
    // normal close: the windows close and the side bar is saved.
    void transactionLimitClosesNormally()
    {
        // Puts the real exam register in place of the fake; the scope guard brings back the fake,
        // the probe and the end handler even if a check returns early.
        RegisterActionWindow("acCadastrarExame", [] { return new TfCadastrarExame; });
        auto restore = qScopeGuard([] {
            RegisterFakeWindow("acCadastrarExame", "fCadastrarExame", "Cadastrar Exames");
            TfDAC::NextTransactionProbe() = nullptr;
            SetProgramEndHandler({});
        });
        Frame f;
        int closes = 0;
        // The end handler counts calls and closes the frame, standing in for the end of the
        // program.
        SetProgramEndHandler([&] {
            ++closes;
            f.window->close();
        });
        // The group is closed before the limit is met, so finding "0" in the preferences
        // afterwards shows the normal close saved the group bar.
        f.window->groupBar()->groupHeader("RzGroup4")->click();
        // The probe reports one more than TransactionLimit, so the next transaction goes over the
        // limit.
        TfDAC::NextTransactionProbe() = [](TfDAC&) { return TfDAC::TransactionLimit + 1; };
        QToolButton* button = nullptr;
        // Finds the visible tool button bound to the exam action, so the register is opened by a
        // click, as a user would.
        for (QToolButton* candidate : f.window->findChildren<QToolButton*>())
            if (candidate->defaultAction() == f.window->action("acCadastrarExame") && candidate->isVisible())
                button = candidate;
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        // QTRY waits, since the end handler may run from the event loop after the click returns.
        QTRY_COMPARE(closes, 1);
        QVERIFY(!f.window->isVisible());
        QCOMPARE(f.messages.texts.size(), 1);
        QVERIFY(f.messages.last().startsWith("O limite de transações superou 2.146.000.000."));
        QCOMPARE(IniReadString(UxPreferencesPath(), "RzGroupBar", "RzGroup4Opened", "?"), QString("0"));
        // No exam register is left among the frame's children after the close.
        QVERIFY(f.window->findChildren<TfCadastrarExame*>().isEmpty());
    }

    void realRegisterListsItsRowsWhenOpened()
    {
        // Inside the window area the register is activated as it is shown, and so lists its rows.
        RegisterActionWindow("acCadastrarExame", [] { return new TfCadastrarExame; });
        auto restore = qScopeGuard(
            [] { RegisterFakeWindow("acCadastrarExame", "fCadastrarExame", "Cadastrar Exames"); });
        Frame f;
        f.window->action("acCadastrarExame")->trigger();
        Settle();
        auto* grid = f.window->findChild<TbzDBGrid*>();
        QVERIFY(grid);
        // QTRY waits until the grid fills; 23 is the row count expected from the fresh database.
        QTRY_COMPARE(grid->model()->rowCount(), 23);
    }
};

#include "testregistry.h"
QUELVO_TEST(MainWindowTest)
#include "mainwindow_test.moc"
