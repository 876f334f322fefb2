// The report windows as the program wires them: the receipt issued from the
// consultation desk and read back from its PDF, and the listing and receipt
// actions opening tabs of the main window.
#include "agenda/tfrealizarconsulta.h"
#include "app/actionwindows.h"
#include "app/mainactions.h"
#include "app/programwindows.h"
#include "app/tfmain.h"
#include "app/tfwindowtabs.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "documents/defaultreports.h"
#include "documents/consultationdocumentwindow.h"
#include "documents/reportmodules.h"
#include "documents/tfemitirrecibo.h"
#include "documents/tfreports.h"
#include "documents/tfrptemitirrecibo.h"
#include "documents/tfrptpacienteagenda.h"
#include "documents/tfrptprofissionalagenda.h"
#include "../documents/readback.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

// Sets the profile to "Gestor" once shown and accepts with a zero-delay timer, so the accept runs
// from the event loop after the show finishes rather than inside showEvent itself; any login that
// opens it passes with no input.
class AcceptingLogin : public QDialog {
protected:
    void showEvent(QShowEvent* event) override
    {
        QDialog::showEvent(event);
        CurrentProfile = QStringLiteral("Gestor");
        QTimer::singleShot(0, this, &QDialog::accept);
    }
};

// The program's windows registered, the test's login in place; all undone afterwards.
struct ProgramWiring {
    // The test's login is registered after RegisterProgramWindows, so it is the last window
    // registered under "acLogin".
    ProgramWiring()
    {
        RegisterProgramWindows();
        RegisterActionWindow("acLogin", [] { return new AcceptingLogin; });
    }
    // Unregisters the name of every main action, not only "acLogin". It also clears the desk's
    // OpenDocument hook and puts back a ShowModal that calls exec, so a later test sees the
    // receipt window as modal again even after receiptFromDesk replaced it.
    ~ProgramWiring()
    {
        for (const MainActionDef& action : MainActions())
            UnregisterActionWindow(action.name);
        TfRealizarConsulta::OpenDocument() = nullptr;
        TfRptEmitirRecibo::ShowModal() = [](TfRptEmitirRecibo& window) { window.exec(); };
    }
};

} // namespace

class ReportWiringTest : public QObject {
    Q_OBJECT
private slots:
    // The desk's "Emitir Recibo" opens the receipt window on the desk's
    // consultation; the receipt states the stored fee, never a typed one.
    void receiptFromDesk_data()
    {
        QTest::addColumn<QString>("storedFee");
        QTest::addColumn<QString>("typedFee");
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        // 1200.50 is stored in VR_CONSULTA; the receipt must show it in Brazilian form, spelled
        // out, and the CPF stored as 98765432100 formatted with dots and a dash.
        QTest::newRow("stored fee") << "1200.50" << "" << QStringList{"R$ 1.200,50", "mil duzentos reais e cinquenta centavos",
                                                                      "Recebi de João Conceição, CPF 987.654.321-00"}
                                    << QString();
        // Stored fee 0 with 150 typed on the desk but never saved: the typed value must not reach
        // the receipt, so only the message is expected and no file opens.
        QTest::newRow("fee typed, not saved") << "0" << "150" << QStringList()
                                              << "A consulta \"1\" não tem valor registrado: informe e salve o valor "
                                                 "da consulta antes de emitir o recibo!";
        // "null" is pasted into the insert as-is, so VR_CONSULTA is SQL NULL.
        QTest::newRow("no fee") << "null" << "" << QStringList()
                                << "A consulta \"1\" não tem valor registrado: informe e salve o valor da consulta "
                                   "antes de emitir o recibo!";
    }

    void receiptFromDesk()
    {
        QFETCH(QString, storedFee);
        QFETCH(QString, typedFee);
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        TempDatabase db;
        // The receipt layouts must exist in ReportsFolder before the desk can print; every default
        // report name must come back installed.
        QCOMPARE(InstallDefaultReports(ReportsFolder).size(), DefaultReportNames().size());
        // storedFee is concatenated into the SQL text unquoted, which is what lets one column
        // carry a number, 0 or NULL; the doubled quote in D''Ávila is SQL escaping.
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês D''Ávila', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João Conceição', "
                 "'98765432100', 1)",
                 "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
                 "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (1, '2024-03-05 09:00', '2024-03-05 09:30', "
                 "'Consulta', 'Consulta/Sala de Espera', 'Sala de Espera', " + storedFee + ", 1, 1, 1)"});
        RecordingMessages messages;
        ReportModules modules;
        QStringList opened;
        // Opening the produced file only records its path, so the PDF is checked on disk without
        // an outside viewer.
        ReportOutputHooks hooks = modules.binding().outputHooks();
        hooks.openFile = [&opened](const QString& file) { opened << file; };
        modules.binding().setOutputHooks(hooks);
        ProgramWiring wiring;
        QString shownValue;
        // Replaces exec: it checks the window, picks PDF, clicks "Visualizar" and closes, all
        // inside the desk's click. shownValue stays empty unless this ran.
        TfRptEmitirRecibo::ShowModal() = [&shownValue](TfRptEmitirRecibo& window) {
            QVERIFY(ShowActive(window));
            shownValue = window.edValor()->text();
            QCOMPARE(window.edNoPaciente()->text(), QString("João Conceição"));
            QTest::mouseClick(window.formatChoice("pdf"), Qt::LeftButton);
            QTest::mouseClick(window.findChild<QPushButton*>("btnVisualizar"), Qt::LeftButton);
            window.close();
        };

        TfRealizarConsulta record;
        record.Prepare("1", "1", "Dra. Inês D'Ávila", QDateTime(QDate(2024, 3, 5), QTime(9, 0)),
                       QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        QVERIFY(ShowActive(record));
        // The typed fee goes only into the edit box; nothing saves it.
        if (!typedFee.isEmpty())
            record.edVrConsulta()->setText(typedFee);
        QTest::mouseClick(record.button("Emitir Recibo"), Qt::LeftButton);

        // Non-empty in every row, so the receipt window opens even without a stored fee; the
        // message comes from "Visualizar".
        QVERIFY(!shownValue.isEmpty());
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        const QString file = WorkFolder + "Recibo_1.pdf";
        // No expected words means no file may be opened at all.
        QCOMPARE(opened, words.isEmpty() ? QStringList() : QStringList{file});
        if (words.isEmpty())
            return;
        // simplified() collapses runs of whitespace, so a phrase broken across lines in the PDF
        // text still matches.
        const QString text = PdfText(file).simplified();
        for (const QString& word : words)
            QVERIFY2(text.contains(word), qPrintable(word + " in: " + text));
    }

    // No menu item or side-panel entry that opens a window is left without one:
    // every tab, modal and shown action has its window registered.
    void everyWindowActionHasItsWindow()
    {
        ProgramWiring wiring;
        QStringList missing;
        // Only Tab, Modal and Shown actions need a window; actions of other kinds are left out.
        for (const MainActionDef& action : MainActions())
            if ((action.kind == ActionKind::Tab || action.kind == ActionKind::Modal
                 || action.kind == ActionKind::Shown)
                && !ActionWindow(action.name))
                missing << action.name;
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(", ")));
    }

    // "Emitir Recibos", the listings, "Lembretes", "Feriados" and the issuing
    // windows open as tabs of the main window, once each.
    void actionsOpenTabs_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("windowName");
        QTest::addColumn<QString>("caption");
        // Each row gives the action, the object name of the window it must open and the caption of
        // its tab.
        QTest::newRow("recibos") << "acEmitirRecibo" << "fEmitirRecibo" << "Emitir Recibos";
        QTest::newRow("profissional") << "acProfissionalAgenda" << "fRptProfissionalAgenda" << "Lista Profissional / Agenda";
        QTest::newRow("paciente") << "acPacienteAgenda" << "fRptPacienteAgenda" << "Lista Paciente / Agenda";
        QTest::newRow("ligações") << "acListaLigacoes" << "fRptListaLigacoes" << "Lista de Ligações";
        QTest::newRow("lembretes") << "acLembretes" << "fLembretes" << "Lembretes";
        QTest::newRow("feriados") << "acFeriados" << "fFeriados" << "Feriados";
        QTest::newRow("receitas") << "acEmitirReceita" << "fEmitirReceita" << "Emitir Receitas";
        QTest::newRow("exames") << "acSolicitarExame" << "fSolicitarExame" << "Solicitar Exames";
        QTest::newRow("atestados") << "acEmitirAtestado" << "fEmitirAtestado" << "Emitir Atestados";
        QTest::newRow("histórico") << "acHistoricoPaciente" << "fHistoricoPaciente" << "Histórico de Pacientes";
    }

    // The desk's document buttons open the issuing window, modal, on the desk's
    // appointment: its keys fixed, its date the appointment's.
    void issuingWindowsFromDesk_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("windowName");
        // The windows opened from the desk are named with a trailing 2, which tells them apart
        // from the tab windows of the same documents.
        QTest::newRow("prescription") << "Emitir Receita" << "fEmitirReceita2";
        QTest::newRow("exam request") << "Solicitar Exame" << "fSolicitarExame2";
        QTest::newRow("certificate") << "Emitir Atestado" << "fEmitirAtestado2";
    }

    void issuingWindowsFromDesk()
    {
        QFETCH(QString, button);
        QFETCH(QString, windowName);
        TempDatabase db;
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)",
                 "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
                 "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (1, '2024-03-05 09:00', '2024-03-05 09:30', "
                 "'Consulta', 'Consulta/Sala de Espera', 'Sala de Espera', 150, 1, 1, 1)"});
        RecordingMessages messages;
        ReportModules modules;
        ProgramWiring wiring;
        TfRealizarConsulta record;
        record.Prepare("1", "1", "Dra. Inês", QDateTime(QDate(2024, 3, 5), QTime(9, 0)),
                       QDateTime(QDate(2024, 3, 5), QTime(9, 30)));
        QVERIFY(ShowActive(record));
        QString opened;
        // Queued before the click: the click opens a modal window whose own event loop runs this
        // timer, and that is the only point where the window can be inspected.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<ConsultationDocumentWindow*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // The guard closes the window on every exit, including an early return from a failed
            // check, so the modal loop ends and mouseClick returns.
            const auto closeIt = qScopeGuard([window] { window->close(); });
            opened = window->objectName();
            // The appointment of 2024-03-05 shows as day/month/year.
            QCOMPARE(window->edData()->text(), QString("05/03/2024"));
            QCOMPARE(window->edNoPaciente()->text(), QString("João"));
            // A disabled patient key means the document stays on the desk's patient.
            QVERIFY(!window->edIdPaciente()->isEnabled());
        });
        QTest::mouseClick(record.button(button), Qt::LeftButton);
        // If the timer found no modal window, opened stays empty and this fails.
        QCOMPARE(opened, windowName);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        record.close();
    }

    void actionsOpenTabs()
    {
        QFETCH(QString, action);
        QFETCH(QString, windowName);
        QFETCH(QString, caption);
        TempDatabase db;
        RecordingMessages messages;
        // With "Welcome" at "N" the welcome window stays closed, so the only tab is the action's.
        IniWriteString(UxPreferencesPath(), "Interface", "Welcome", "N");
        ProgramWiring wiring;
        TfMain main;
        main.show();
        main.action(action)->trigger();
        // QPointer turns null when the form is deleted, which the check after Escape relies on.
        QPointer<TfzForm> window = main.actionWindow(action);
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->objectName(), windowName);
        QVERIFY(window->mdiSubWindow());
        QCOMPARE(main.windowTabs()->count(), 1);
        QCOMPARE(main.windowTabs()->tabText(0), caption);
        // A second trigger must reuse the open window and not add a tab.
        main.action(action)->trigger();
        QCOMPARE(main.actionWindow(action), window.data());
        QCOMPARE(main.windowTabs()->count(), 1);
        QTest::keyClick(window, Qt::Key_Escape);
        // Several rounds of events and deferred deletes, so a deletion posted while handling an
        // earlier one also runs before the checks.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        // Null here means the form was deleted, not merely hidden, and its tab went with it.
        QVERIFY(!window);
        QCOMPARE(main.windowTabs()->count(), 0);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        main.close();
    }
};

QUELVO_TEST(ReportWiringTest)
#include "reportwindows_test.moc"
