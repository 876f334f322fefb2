// The appointment and fit-in editors driven as the secretary does, against a real database:
// booking and fees, fit-in minutes, the waiting room, read-only done rows, deleting,
// a slot booked meanwhile elsewhere, and the agenda's hand-off choosing the editor.
#include "agenda/appointmentstore.h"
#include "agenda/tfagendar.h"
#include "agenda/tfeditaragenda.h"
#include "agenda/tfeditarencaixe.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// Monday 25 March 2024 at 08:00, the start of professional 1's Monday hours as seeded below, so a
// booking from here falls inside her working period.
const QDateTime Eight(QDate(2024, 3, 25), QTime(8, 0));

// Professional 1 charges 150; João is private (plan 1), Maria insured (plan 2).
void SeedPeople()
{
    // The PARAMETRO row gives Monday ('SEG') the hours 08:00 to 09:00, 15-minute consultations and
    // a fee of 150. The doubled quote is SQL's escape, so the stored name reads João D'Ávila,
    // which the editors later show.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
             "insert into PARAMETRO (ID_PROFISSIONAL, SEG, TEMPO_CONSULTA, VR_CONSULTA) values (1, '08:00;09:00;;', "
             "15, 150)",
             "insert into CONVENIO (ID_CONVENIO, NOME_CURTO) values (2, 'Saúde Já')",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João D''Ávila', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Maria', 2)"});
}

// Writes one AGENDA row for professional 1 on 25 March 2024, with the same start and end time,
// CONTEXTO built as motivo/situacao and the note 'Trazer exames'. For example, SeedRow(1, "08:00",
// "Consulta", "Pendente", 1, 1, 99) stores '2024-03-25 08:00' twice, 'Consulta/Pendente' and a fee
// of 99.
void SeedRow(int id, const QString& start, const QString& motivo, const QString& situacao, int patient, int plan,
             double fee)
{
    // The three-argument arg call fills %2, %3 and %4 in one pass, so the start time appears in
    // both time columns. Each later arg call then fills the lowest placeholder still open: fee
    // goes to %5, patient to %6 and plan to %7.
    Execute({QString("insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, ANOTACAO, SITUACAO, "
                     "VR_CONSULTA, ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (%1, '2024-03-25 %2', "
                     "'2024-03-25 %2', '%3', '%3/%4', 'Trazer exames', '%4', %5, 1, %6, %7)")
                 .arg(id)
                 .arg(start, motivo, situacao)
                 .arg(fee)
                 .arg(patient)
                 .arg(plan)});
}

// Reads one AGENDA row as the chosen columns joined by ';', with dates shown as dd/MM/yyyy
// hh:mm:ss. A missing row comes back as an empty string, and the tests use that to prove a delete.
// An empty note leaves a trailing ';', as the booking test expects.
QString Row(int id, const QString& columns = "MOTIVO;CONTEXTO;SITUACAO;VR_CONSULTA;ID_PACIENTE;ID_CONVENIO;HH_INICIAL;"
                                             "HH_FINAL;ANOTACAO")
{
    TfDAC module;
    return module.GetTableValue("AGENDA", "ID_AGENDA", QString::number(id), columns, "Default");
}

AgendaEditorRequest Request(const QString& id, const QDateTime& start, bool fitIn = false)
{
    // Builds the editor request from the row key (empty for a new booking), professional 1 and the
    // start time. A normal slot ends 15 minutes later, matching TEMPO_CONSULTA, so Request("",
    // Eight) runs from 08:00 to 08:15. A fit-in ends at its own start.
    return {id, "1", "Dra. Inês", start, fitIn ? start : start.addSecs(15 * 60), fitIn};
}

void Open(AppointmentEditor& editor, const AgendaEditorRequest& request)
{
    // The request is set before the window is shown, and the test waits until the window is active
    // so that focus and key events reach it.
    editor.SetRequest(request);
    editor.show();
    QVERIFY(QTest::qWaitForWindowActive(&editor));
}

// Typing into a box and leaving it with Tab, as the lookups and the reason rule expect.
void Type(QWidget* box, const QString& text)
{
    // Giving focus with a Tab reason first makes the Tab press below a real departure from the
    // box. The focus-out is what runs the patient lookup and the reason rule. Processing events
    // afterwards lets the labels and the fee update before the caller checks them.
    box->setFocus(Qt::TabFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(box))
        edit->setText(text);
    else if (auto* combo = qobject_cast<QComboBox*>(box))
        combo->setCurrentText(text);
    QTest::keyClick(box, Qt::Key_Tab);
    QCoreApplication::processEvents();
}

QColor StateColour(const AppointmentEditor& editor)
{
    // The state label's text colour carries the state: the tests expect red for Pendente and Sala
    // de Espera, and blue for Realizada.
    return editor.lbSituacao->palette().color(QPalette::WindowText);
}

} // namespace

class EditorsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the patient key, the reason, the fee the box should show and the stored
    // columns MOTIVO to ID_CONVENIO. Only a private consultation is charged, at the professional's
    // 150. A private return and an insured consultation show 0,00.
    void bookingAFreeSlot_data()
    {
        QTest::addColumn<QString>("patient");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("feeShown");
        QTest::addColumn<QString>("stored");
        QTest::newRow("private consultation")
            << "1" << "Consulta" << "150,00" << "Consulta;Consulta/Pendente;Pendente;150;1;1";
        QTest::newRow("private return") << "1" << "Retorno" << "0,00" << "Retorno;Retorno/Pendente;Pendente;0;1;1";
        QTest::newRow("insured consultation")
            << "2" << "Consulta" << "0,00" << "Consulta;Consulta/Pendente;Pendente;0;2;2";
    }
    void bookingAFreeSlot()
    {
        QFETCH(QString, patient);
        QFETCH(QString, motivo);
        QFETCH(QString, feeShown);
        QFETCH(QString, stored);
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();

        TfEditarAgenda editor;
        Open(editor, Request("", Eight));
        QCOMPARE(editor.windowTitle(), QString("Editar Agenda"));
        QCOMPARE(editor.edHhInicial->text(), QString("25/03/2024 08:00:00"));
        QCOMPARE(editor.edHhFinal->text(), QString("25/03/2024 08:15:00"));
        QVERIFY(editor.Encaixe.box->isHidden());
        QCOMPARE(editor.lbSituacao->text(), QString("Pendente"));
        QCOMPARE(StateColour(editor), QColor(Qt::red));
        QVERIFY(!editor.btnExcluir->isEnabled());
        QCOMPARE(editor.Principal.cbMotivo->currentText(), QString("Consulta"));

        // An unknown patient is refused and keeps "Salvar" from closing the window.
        Type(editor.Principal.edIdPaciente, "99");
        QCOMPARE(messages.last(), QString("Paciente \"99\" não registrado!"));
        QVERIFY(!editor.closesOnSave());

        Type(editor.Principal.edIdPaciente, patient);
        QCOMPARE(editor.Principal.edNoPaciente->text(), patient == "1" ? QString("João D'Ávila") : QString("Maria"));
        QCOMPARE(editor.Principal.edIdConvenio->text(), patient);
        QCOMPARE(editor.Principal.edNoConvenio->text(), patient == "1" ? QString("Particular") : QString("Saúde Já"));
        Type(editor.Principal.cbMotivo, motivo);
        QCOMPARE(editor.Principal.edVrConsulta->text(), feeShown);
        QVERIFY(editor.closesOnSave());

        // The save must add no message, so the list still holds only the unknown-patient refusal.
        // The new key is 1 because the table started empty. The note is stored empty.
        editor.btnSalvar->click();
        QCOMPARE(messages.texts, QStringList{"Paciente \"99\" não registrado!"});
        QCOMPARE(editor.edIdAgenda->text(), QString("1"));   // first key of an empty table
        QVERIFY(!editor.isVisible());
        QCOMPARE(Row(1), stored + ";25/03/2024 08:00:00;25/03/2024 08:15:00;");
    }

    void fitInsWaitingRoomAndDelete()
    {
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();
        SeedRow(1, "08:00", "Consulta", "Pendente", 1, 1, 99);

        // Each pass opens the editor on row 1 and saves a fit-in as a new row. The first lands at
        // 08:01 as row 2 and the second at 08:02 as row 3, while the editor's key box still shows
        // 1. The fit-in rows carry row 1's note.
        for (const QString& start : {"08:01", "08:02"}) {
            TfEditarAgenda editor;
            Open(editor, Request("1", Eight));
            QVERIFY(editor.Encaixe.box->isVisible());
            QVERIFY(editor.btnExcluir->isEnabled());
            QCOMPARE(editor.Principal.edNoPaciente->text(), QString("João D'Ávila"));
            QCOMPARE(editor.Principal.edNoConvenio->text(), QString("Particular"));
            QCOMPARE(editor.Principal.edVrConsulta->text(), QString("150,00"));   // the rule's, not the stored 99
            QCOMPARE(editor.Encaixe.cbMotivo->currentText(), QString("Encaixe-Consulta"));

            Type(editor.Encaixe.edIdPaciente, "2");
            QCOMPARE(editor.Encaixe.edNoConvenio->text(), QString("Saúde Já"));
            Type(editor.Encaixe.cbMotivo, "Encaixe-Consulta");
            QCOMPARE(editor.Encaixe.edVrConsulta->text(), QString("0,00"));
            editor.btnSalvar->click();
            QVERIFY(!editor.isVisible());
            QCOMPARE(editor.edIdAgenda->text(), QString("1"));
            const int fitIn = start == "08:01" ? 2 : 3;
            QCOMPARE(Row(fitIn), QString("Encaixe-Consulta;Encaixe-Consulta/Pendente;Pendente;0;2;2;"
                                         "25/03/2024 %1:00;25/03/2024 %1:00;Trazer exames")
                                     .arg(start));
        }
        // Saving fit-ins leaves the booked row exactly as seeded, including its stored fee of 99.
        QCOMPARE(Row(1), QString("Consulta;Consulta/Pendente;Pendente;99;1;1;25/03/2024 08:00:00;"
                                 "25/03/2024 08:00:00;Trazer exames"));

        // The waiting room: nothing is written before "Salvar", and without a
        // patient lookup the window stays open afterwards.
        TfEditarAgenda editor;
        Open(editor, Request("1", Eight));
        editor.chkSalaEspera->click();
        QCOMPARE(editor.lbSituacao->text(), QString("Sala de Espera"));
        QCOMPARE(StateColour(editor), QColor(Qt::red));
        QCOMPARE(Row(1, "SITUACAO"), QString("Pendente"));
        editor.btnSalvar->click();
        QVERIFY(editor.isVisible());
        // Saving the waiting room also writes the fee the rule showed (150) in place of the seeded
        // 99. The context changes to Consulta/Sala de Espera.
        QCOMPARE(Row(1, "CONTEXTO;SITUACAO;VR_CONSULTA;ANOTACAO"),
                 QString("Consulta/Sala de Espera;Sala de Espera;150;Trazer exames"));
        editor.chkSalaEspera->click();
        QCOMPARE(editor.lbSituacao->text(), QString("Pendente"));

        // "Excluir" asks first, No being the default: No keeps the row and the window.
        const QString question = "Excluir este agendamento? A exclusão não pode ser desfeita.";
        // The recorded answers are used in order: the first click gets No and keeps everything,
        // the second gets Yes and deletes.
        messages.answers = {false, true};
        editor.btnExcluir->click();
        QVERIFY(editor.isVisible());
        QCOMPARE(Row(1, "MOTIVO"), QString("Consulta"));
        QCOMPARE(messages.texts, QStringList{question});
        QCOMPARE(messages.questionDefaults, QList<bool>{false});
        editor.btnExcluir->click();
        QVERIFY(!editor.isVisible());
        QCOMPARE(Row(1), QString());
        TfDAC module;
        // Deleting row 1 leaves the two fit-ins saved above, rows 2 and 3.
        QCOMPARE(module.ComandoSelectInt("select count(*) from AGENDA", "Default"), 2);   // the fit-ins stay
        QCOMPARE(messages.texts, QStringList({question, question}));
    }

    // The stored column holds CONTEXTO;VR_CONSULTA after typing a fee of 1500. A private return is
    // stored as 0 whatever was typed. An insured consultation keeps the 1500.
    void fitInEditor_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<int>("plan");
        QTest::addColumn<QString>("stored");
        QTest::newRow("private return is free") << "Encaixe-Retorno" << 1 << "Encaixe-Retorno/Pendente;0";
        QTest::newRow("insured consultation keeps the typed fee")
            << "Encaixe-Consulta" << 2 << "Encaixe-Consulta/Pendente;1500";
    }
    void fitInEditor()
    {
        QFETCH(QString, motivo);
        QFETCH(int, plan);
        QFETCH(QString, stored);
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();
        SeedRow(1, "08:00", "Consulta", "Pendente", 1, 1, 150);
        // Row 5 is a fit-in one minute after row 1, for a patient and plan of the given number,
        // seeded with a fee of 80.
        SeedRow(5, "08:01", "Encaixe-Consulta", "Pendente", plan, plan, 80);

        TfEditarEncaixe editor;
        Open(editor, Request("5", Eight.addSecs(60), true));
        QCOMPARE(editor.windowTitle(), QString("Editar Encaixe"));
        // On opening, a private plan shows the stored 80, while an insured plan's lookup starts
        // the box at 0.
        QCOMPARE(editor.Encaixe.edVrConsulta->text(), plan == 1 ? QString("80") : QString("0"));
        QCOMPARE(editor.Encaixe.cbMotivo->currentText(), QString("Encaixe-Consulta"));
        QVERIFY(editor.btnExcluir->isEnabled());

        editor.Encaixe.cbMotivo->setCurrentText(motivo);
        Type(editor.Encaixe.edVrConsulta, "1500");
        // The fee box reformats the typed value with a thousands separator and no decimals.
        QCOMPARE(editor.Encaixe.edVrConsulta->text(), QString("1.500"));
        editor.btnSalvar->click();
        QVERIFY(!editor.isVisible());   // leaving the patient box looked the patient up
        QCOMPARE(Row(5, "CONTEXTO;VR_CONSULTA"), stored);
        // Saving keeps the fit-in at 08:01, with its end equal to its start.
        QCOMPARE(Row(5, "HH_INICIAL;HH_FINAL"), QString("25/03/2024 08:01:00;25/03/2024 08:01:00"));

        TfEditarEncaixe again;
        Open(again, Request("5", Eight.addSecs(60), true));
        QCOMPARE(again.Encaixe.cbMotivo->currentText(), motivo);
        // A return is stored free; an insured plan's lookup on opening starts the fee box at 0.
        QCOMPARE(again.Encaixe.edVrConsulta->text(), QString("0"));
        again.btnExcluir->click();
        QVERIFY(!again.isVisible());
        QCOMPARE(Row(5), QString());
        QCOMPARE(Row(1, "MOTIVO"), QString("Consulta"));
        QCOMPARE(messages.texts, QStringList{"Excluir este agendamento? A exclusão não pode ser desfeita."});
    }

    void doneRowsAreReadOnly_data()
    {
        QTest::addColumn<bool>("fitIn");
        QTest::newRow("appointment") << false;
        QTest::newRow("fit-in") << true;
    }
    void doneRowsAreReadOnly()
    {
        QFETCH(bool, fitIn);
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();
        // A row already marked Realizada must open locked: blue state, data group and Salvar and
        // Excluir disabled, only Sair usable, and nothing said.
        SeedRow(1, "08:00", fitIn ? "Encaixe-Retorno" : "Retorno", "Realizada", 1, 1, 0);

        std::unique_ptr<AppointmentEditor> editor;
        if (fitIn)
            editor = std::make_unique<TfEditarEncaixe>();
        else
            editor = std::make_unique<TfEditarAgenda>();
        Open(*editor, Request("1", Eight, fitIn));
        // The static cast matches the type, because the same fitIn flag chose which editor was
        // created above.
        QGroupBox* data = fitIn ? static_cast<TfEditarEncaixe&>(*editor).Encaixe.box
                                : static_cast<TfEditarAgenda&>(*editor).Principal.box;
        QCOMPARE(editor->lbSituacao->text(), QString("Realizada"));
        QCOMPARE(StateColour(*editor), QColor(Qt::blue));
        QVERIFY(!editor->chkSalaEspera->isChecked());
        QVERIFY(!data->isEnabled());
        QVERIFY(!editor->btnSalvar->isEnabled());
        QVERIFY(!editor->btnExcluir->isEnabled());
        QVERIFY(editor->btnSair->isEnabled());
        QVERIFY(messages.texts.isEmpty());
    }

    void slotBookedMeanwhile()
    {
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();

        TfEditarAgenda editor;
        Open(editor, Request("", Eight));
        Type(editor.Principal.edIdPaciente, "1");
        // Row 9 takes professional 1's 08:00 slot after the editor opened but before Salvar. The
        // save therefore reports SlotTakenError's text, closes the editor and adds no row: the
        // table keeps only row 9, with patient 2.
        SeedRow(9, "08:00", "Consulta", "Pendente", 2, 2, 0);   // another workstation, first
        editor.btnSalvar->click();
        QCOMPARE(messages.texts, QStringList{QString::fromStdString(SlotTakenError().what())});
        QVERIFY(!editor.isVisible());   // back to the day, which is rebuilt
        QCOMPARE(Row(9, "ID_PACIENTE"), QString("2"));
        TfDAC module;
        QCOMPARE(module.ComandoSelectInt("select count(*) from AGENDA", "Default"), 1);
    }

    void handOffChoosesTheEditor_data()
    {
        QTest::addColumn<bool>("fitIn");
        QTest::addColumn<QString>("caption");
        QTest::newRow("slot") << false << "Editar Agenda";
        QTest::newRow("fit-in") << true << "Editar Encaixe";
    }
    void handOffChoosesTheEditor()
    {
        QFETCH(bool, fitIn);
        QFETCH(QString, caption);
        TempDatabase db;
        RecordingMessages messages;
        SeedPeople();
        SeedRow(1, "08:01", fitIn ? "Encaixe-Consulta" : "Consulta", "Sala de Espera", 1, 1, 0);

        QString seen;
        // OpenAgendaEditor only returns once the editor it opens is closed. This zero-delay timer
        // runs inside that window's event loop: it records the title, key, state and waiting-room
        // box of the active modal editor, then presses Sair.
        QTimer::singleShot(0, [&] {
            auto* editor = qobject_cast<AppointmentEditor*>(QApplication::activeModalWidget());
            QVERIFY(editor);
            seen = editor->windowTitle() + "|" + editor->edIdAgenda->text() + "|" + editor->lbSituacao->text() + "|"
                   + (editor->chkSalaEspera->isChecked() ? "ticked" : "clear");
            editor->btnSair->click();
        });
        OpenAgendaEditor(Request("1", Eight.addSecs(60), fitIn));
        // A row whose SITUACAO is Sala de Espera opens with the waiting-room box ticked. The title
        // tells which editor the hand-off chose for the fit-in flag.
        QCOMPARE(seen, caption + "|1|Sala de Espera|ticked");
        QVERIFY(messages.texts.isEmpty());
    }
};

#include "testregistry.h"
QUELVO_TEST(EditorsTest)
#include "editors_test.moc"
