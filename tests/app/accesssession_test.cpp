// The lock after a time without keyboard or mouse, over a window being edited:
// the certificates' passphrases are forgotten; the same user's password brings
// everything back as it was; another user logs in only after the first one's
// changes were saved or explicitly dropped. And the audit window: its filters,
// and its exports read back.
#include "../documents/readback.h"
#include "app/auditreport.h"
#include "app/idlewatcher.h"
#include "app/profilerules.h"
#include "app/sessionlock.h"
#include "app/tfauditoria.h"
#include "app/tfbloqueio.h"
#include "app/tflogin.h"
#include "core/appglobals.h"
#include "data/audittrail.h"
#include "documents/defaultreports.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "data/userpasswords.h"
#include "recordingmessages.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarexame.h"
#include "signing/passphrasememory.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

// Every audit row's action and user id, oldest first by ID_AUDITORIA, joined by '|', with '-'
// where the user id is null; for example "Bloqueio por inatividade 3|Login recusado 3|Desbloqueio
// 3".
QString Actions()
{
    return Value("select list(ACAO || ' ' || coalesce(ID_USUARIO, '-'), '|') from (select ACAO, ID_USUARIO from "
                 "AUDITORIA order by ID_AUDITORIA)");
}

// Logs user 3 in as "Secretaria" with a stored password. Each test declares it after its
// TempDatabase, so the password goes into that database. The destructor empties the globals so the
// next test starts with nobody logged in.
struct Session {
    Session()
    {
        TfDAC module;
        UnitOfWork work(module);
        UserPasswords::Store(module, "3", "recepção 2026");
        // The password is committed here, before the module goes out of scope, because the lock
        // dialog checks it later against the database.
        work.commit();
        CurrentUserId = "3";
        CurrentUserName = "Secretaria";
        CurrentProfile = "Secretaria";
    }
    ~Session()
    {
        CurrentUserId.clear();
        CurrentUserName.clear();
        CurrentProfile.clear();
    }
};

// Runs `step` on the lock dialog once it is up (the lock runs it modally).
void OnLockDialog(const std::function<void(TfBloqueio&)>& step)
{
    // A zero-delay timer fires on the next turn of the event loop. That turn happens inside the
    // lock's modal loop. If the dialog is not yet the active modal widget, the step schedules
    // itself again and keeps polling each turn until it is.
    QTimer::singleShot(0, [step] {
        auto* dialog = qobject_cast<TfBloqueio*>(QApplication::activeModalWidget());
        if (!dialog) {
            OnLockDialog(step);   // not up yet
            return;
        }
        step(*dialog);
    });
}

void Type(QWidget* widget, const QString& text)
{
    // Press and release events for each character, so the edit goes through the line edit's key
    // handling as real typing would, not through setText.
    for (const QChar c : text) {
        // For letters, the uppercase code equals the Qt::Key value (Key_A is 0x41). The event text
        // still carries the character as typed, including lowercase letters and spaces.
        const auto key = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, widget, key, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, widget, key, QString(c), Qt::NoModifier);
    }
}

} // namespace

class AccessSessionTest : public QObject {
    Q_OBJECT
private slots:
    // A quiet spell nobody could be locked out of (the program started, nobody logged
    // in yet) does not end the watching: the next one is noticed too.
    void watchingGoesOnAfterAQuietSpell()
    {
        IdleWatcher watcher;
        QSignalSpy idle(&watcher, &IdleWatcher::idle);
        // With a 30 ms timeout the first wait sees one idle signal. The second wait only succeeds
        // if a further one follows with no input in between.
        watcher.setTimeout(30);
        QVERIFY(idle.wait(5000));
        QVERIFY(idle.wait(5000));
        watcher.setTimeout(0);
    }
    void idleLockKeepsTheUnsavedForm_data()
    {
        // "way" picks how the lock ends: the same user's password, or a user switch with the
        // changes saved or dropped.
        QTest::addColumn<QString>("way");
        QTest::newRow("same user") << "unlock";
        QTest::newRow("another user, changes saved") << "save";
        QTest::newRow("another user, changes dropped") << "drop";
    }
    void idleLockKeepsTheUnsavedForm()
    {
        QFETCH(QString, way);
        TempDatabase db;
        Session session;
        RecordingMessages messages;
        QWidget main;
        main.resize(900, 600);
        auto* area = new QMdiArea(&main);
        area->resize(main.size());
        int logins = 0;
        // Runs in place of a real login after a user switch: it counts the login and closes every
        // subwindow. In the "unlock" case it must never run, so logins stays 0.
        SessionLock lock(&main, area, [&] {
            ++logins;
            ++TfLogin::SuccessfulLogins();   // the login window itself is tested on its own
            area->closeAllSubWindows();
        });
        auto* exams = new TfCadastrarExame;
        area->addSubWindow(exams)->show();
        QVERIFY(ShowActive(main));
        // The stored description of exam 1, compared with the edit's text and with the database at
        // the end.
        const QString before = Value("select DESCRICAO from EXAME where ID_EXAME = 1");
        exams->grid()->setCurrentIndex(exams->grid()->model()->index(0, 0));
        QTest::keyClick(exams, Qt::Key_F3);
        // Save being enabled proves that F3 on the first row put the form into editing.
        QVERIFY(exams->command(TfzRegistro::Salvar)->isEnabled());
        auto* description = exams->findChild<QLineEdit*>("edDESCRICAO");
        QVERIFY(description);
        description->setFocus();
        // The cursor goes to the end without selecting, so the typed text is appended: before + "
        // (revisto)".
        description->end(false);
        Type(description, " (revisto)");

        // Nothing typed for 50 ms: the watcher says so.
        QSignalSpy idle(&lock.watcher(), &IdleWatcher::idle);
        lock.watcher().setTimeout(50);
        QVERIFY(idle.wait(5000));
        lock.watcher().setTimeout(0);
        // Checks inside the modal lock only note problems: the lock must always end.
        QStringList problems;
        const auto expect = [&](bool ok, const QString& what) {
            if (!ok)
                problems << what;
        };
        // A certificate's passphrase remembered in the session.
        const QString certificate = "/home/ines/Certificados/ines.pfx";
        // Remembered before the lock; under the lock, the lookup must give an empty passphrase and
        // report it as no longer known.
        RememberPassphrase(certificate, "frase do certificado");
        bool reached = false;
        OnLockDialog([&](TfBloqueio& dialog) {
            reached = true;
            bool known = true;
            expect(RememberedPassphrase(certificate, &known).isEmpty() && !known, "passphrase kept under the lock");
            // The cover must exist, be visible and span the main window's whole rect.
            expect(lock.cover() && lock.cover()->isVisible() && lock.cover()->geometry() == main.rect(), "cover");
            expect(dialog.lblUsuario->text() == "Usuário 3 - Secretaria", dialog.lblUsuario->text());
            expect(description->text() == before + " (revisto)", "text behind the cover: " + description->text());
            if (way != "unlock") {
                // These two answers are why messages.texts holds exactly two texts in the switch
                // cases. The first answer is yes to saving only for "save".
                messages.answers = {way == "save", true};   // save or drop; then close the windows
                QTest::mouseClick(dialog.btnTrocarUsuario, Qt::LeftButton);
            } else {
                // A wrong password first: the dialog must stay up with "Senha incorreta.", which
                // also produces the "Login recusado 3" audit row.
                dialog.edSenha->setText("errada");
                QTest::mouseClick(dialog.btnDesbloquear, Qt::LeftButton);
                expect(dialog.isVisible() && messages.last() == "Senha incorreta.", "wrong password: " + messages.last());
                dialog.edSenha->setText("recepção 2026");
                QTest::mouseClick(dialog.btnDesbloquear, Qt::LeftButton);
            }
            // Closes the dialog by force so the modal lock returns and the collected problems are
            // reported instead of hanging.
            if (dialog.isVisible()) {
                problems << "still locked: " + messages.texts.join(" / ");
                static_cast<QDialog&>(dialog).done(TfBloqueio::Unlocked);
            }
        });
        // Blocks in the modal dialog until the scheduled step ends it. This is why OnLockDialog
        // must be set up before this call.
        lock.lock();   // what the idle signal runs
        QVERIFY(!lock.locked());
        QVERIFY(reached);
        QCOMPARE(problems, QStringList());
        QVERIFY(!lock.cover());

        if (way == "unlock") {
            QCOMPARE(logins, 0);
            QVERIFY(exams->command(TfzRegistro::Salvar)->isEnabled());   // still being edited, text and all
            QCOMPARE(description->text(), before + " (revisto)");
            QCOMPARE(Actions(), QString("Bloqueio por inatividade 3|Login recusado 3|Desbloqueio 3"));
        } else {
            QCOMPARE(logins, 1);
            QCOMPARE(messages.texts.size(), 2);
            // The first question names the window with unsaved changes. The database holds the
            // typed text only when the answer was to save.
            QVERIFY(messages.texts[0].startsWith("A janela \"Cadastrar Exames\" tem alterações não salvas."));
            QCOMPARE(Value("select DESCRICAO from EXAME where ID_EXAME = 1"),
                     way == "save" ? before + " (revisto)" : before);
        }
    }

    void auditWindowFiltersAndExports()
    {
        TempDatabase db;
        Session session;
        RecordingMessages messages;
        {
            TfDAC module;
            UnitOfWork work(module);
            // Three changes to patient 7 and one opening of patient 8, all written today as user 3
            // from the Session.
            for (int i = 0; i < 3; ++i)
                Audit::Write(module, {Audit::PatientChanged, "PACIENTE", "7", "7", QString()});
            Audit::Write(module, {Audit::PatientOpened, "PACIENTE", "8", "8", QString()});
            work.commit();
        }
        // Of the four profiles checked, only "Gestor" may open the audit window.
        QVERIFY(ActionAllowedForProfile("acAuditoria", "Gestor"));
        for (const QString& profile : {"Profissional", "Secretaria", "Apoio"})
            QVERIFY(!ActionAllowedForProfile("acAuditoria", profile));

        TfAuditoria window;
        QVERIFY(ShowActive(window));
        // Unfiltered, the grid shows all four of today's rows. Column 5 holds the action's label
        // and column 2 the user's name.
        QCOMPARE(window.grid->model()->rowCount(), 4);
        window.edIdPaciente->setText("7");
        QTest::mouseClick(window.btnPesquisar, Qt::LeftButton);
        QCOMPARE(window.grid->model()->rowCount(), 3);
        QCOMPARE(window.grid->model()->index(0, 5).data().toString(), QString("Paciente alterado"));
        QCOMPARE(window.grid->model()->index(0, 2).data().toString(), QString("Secretaria"));
        window.edIdPaciente->clear();
        window.cbAcao->setCurrentText("Paciente aberto");
        QTest::mouseClick(window.btnPesquisar, Qt::LeftButton);
        QCOMPARE(window.grid->model()->rowCount(), 1);
        // A range starting tomorrow excludes every row written today. The window must report this
        // in its status label, with no message box.
        window.edDe->setDate(QDate::currentDate().addDays(1));
        window.edAte->setDate(QDate::currentDate().addDays(2));
        window.cbAcao->setCurrentIndex(0);
        QTest::mouseClick(window.btnPesquisar, Qt::LeftButton);
        QCOMPARE(window.lblSituacao->text(), QString("Nenhum registro no filtro."));
        QVERIFY(messages.texts.isEmpty());

        // The export goes through the report engine, to a file the tools read back.
        InstallDefaultReports(ReportsFolder);   // as the program's start does
        for (const QString& format : {QString("pdf"), QString("xls")}) {
            AuditReport report;
            TfDAC module;
            // From today to today, for patient "7": the same three rows the grid showed.
            QVERIFY(report.Load(module, {QDate::currentDate(), QDate::currentDate(), QString(), "7", QString()},
                                "Auditoria - teste"));
            QCOMPARE(report.rowCount(), 3);
            const QString file = db.folder() + "Auditoria";
            ReportOutputHooks hooks = report.outputHooks();
            // Takes the proposed file name without asking and opens nothing afterwards, so the
            // export runs without user interaction.
            hooks.askExportFile = [](ExportFormat, const QString& proposed) { return proposed; };
            hooks.openFile = [](const QString&) {};
            report.setOutputHooks(hooks);
            // Export returns the written file's path, or an empty string on failure. In that case
            // the recorded messages are printed.
            const QString written = report.Export(format, true, file);
            QVERIFY2(!written.isEmpty(), qPrintable(messages.texts.join('\n')));
            // The xls export is a zip whose text lives in xl/sharedStrings.xml, so that member is
            // read instead of the whole file.
            const QString text = format == "pdf" ? PdfText(written) : QString::fromUtf8(ZipMember(written, "xl/sharedStrings.xml"));
            QVERIFY2(text.contains("Auditoria - teste"), qPrintable(text));
            if (format == "pdf")
                QVERIFY2(text.contains("Total de registros: 3"), qPrintable(text));
            else
                QVERIFY(text.contains("Paciente alterado"));   // shared strings hold each text once
            // Both formats show the user as id and name, "3 - Secretaria".
            QVERIFY(text.contains("3 - Secretaria"));
        }
    }
};

QUELVO_TEST(AccessSessionTest)
#include "accesssession_test.moc"
