// The patient history against a real database: the professional's patients of
// a period, each one's appointments, the documents of the current appointment
// and their previews.
#include "core/appglobals.h"
#include "core/inifile.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "documents/tfhistoricopaciente.h"
#include "documents/tfreports.h"
#include "quickexport.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Dra. Inês (1) saw Zélia (2) on 10/01/2023, and João (1) on 05/03/2024 (two
// prescriptions and a certificate) and on 31/03/2024 at 18:00 (nothing issued).
// Dr. Caio (2) saw Ana (3) in March.
void Seed()
{
    // Prescription 16 has one item and prescription 15 none. Appointment 8 has no documents, and
    // Zélia and Ana have no CPF.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Dr. Caio', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João', '52998224725', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Zélia', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (3, 'Ana', 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ANOTACAO, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (5, '2023-01-10 09:00', '2023-01-10 09:15', "
             "'Consulta', 'Consulta/Realizada', 'Realizada', 150, null, 1, 2, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ANOTACAO, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (7, '2024-03-05 08:15', '2024-03-05 08:30', "
             "'Consulta', 'Consulta/Realizada', 'Realizada', 150, 'dor de cabeça', 1, 1, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ANOTACAO, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (8, '2024-03-31 18:00', '2024-03-31 18:15', "
             "'Retorno', 'Retorno/Realizada', 'Realizada', 0, 'melhorou', 1, 1, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (9, '2024-03-06 10:00', '2024-03-06 10:15', "
             "'Consulta', 'Consulta/Realizada', 'Realizada', 150, 2, 3, 1)",
             "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (15, 'Normal', '2024-03-05', 1, 1, 7)",
             "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (16, 'Normal', '2024-03-05', 1, 1, 7)",
             "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Dipirona 500 mg', 1)",
             "insert into ITEM_RECEITA (ID_RECEITA, ID_ITEM_RECEITA, ID_MEDICAMENTO, NO_MEDICAMENTO, POSOLOGIA) "
             "values (16, 1, 1, 'Dipirona 500 mg', '1 comprimido se dor')",
             "insert into ATESTADO (ID_ATESTADO, DATA, ID_PROFISSIONAL, ID_PACIENTE, ID_AGENDA) "
             "values (3, '2024-03-05', 1, 1, 7)"});
}

// Reads one column as the grid's model shows it, row by row. With no rows, the list is empty.
QStringList Column(const QTableView* grid, int column)
{
    QStringList values;
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->model()->index(row, column).data().toString();
    return values;
}

// Collects a combo box's item texts in order, so a whole list can be compared at once.
QStringList Items(const QComboBox* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->itemText(i);
    return items;
}

} // namespace

class HistoryTest : public QObject {
    Q_OBJECT
private slots:
    void patientsAppointmentsAndTheirDocuments()
    {
        TempDatabase db;
        RecordingMessages messages;
        Seed();
        InstallDefaultReports(ReportsFolder);
        // The professional preference is written before the window opens, and the window fills the
        // professional from it.
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        QStringList exported;
        ReportModules reports;
        ProgramReports().setOutputHooks(QuickExportingOutput(&exported));

        TfHistoricoPaciente window;
        QVERIFY(ShowActive(window));
        QCOMPARE(window.edNoProfissional()->text(), QString("Dra. Inês"));
        // The window opens with the period starting on 1 January of the current year.
        QCOMPARE(window.edDataInicial()->date(), QDate(QDate::currentDate().year(), 1, 1));
        QVERIFY(window.patientGrid()->model()->rowCount() == 0);   // no search until asked

        // March 2024 holds appointments 7, 8 and 9. Appointment 9 belongs to Dr. Caio, and Zélia's
        // appointment is in 2023.
        window.edDataInicial()->setDate(QDate(2024, 3, 1));
        window.edDataFinal()->setDate(QDate(2024, 3, 31));
        window.btnPesquisarClick();
        // The appointment on the period's last evening counts; Dr. Caio's patient does not.
        QCOMPARE(Column(window.patientGrid(), 0), QStringList{"João"});
        // João's appointments fill the second grid in order. Appointment 7 comes first, and its
        // documents fill the lists.
        QCOMPARE(Column(window.appointmentGrid(), 0), (QStringList{"7", "8"}));
        // Column 3 shows each appointment's notes, the ANOTACAO values seeded above.
        QCOMPARE(Column(window.appointmentGrid(), 3), (QStringList{"dor de cabeça", "melhorou"}));
        QCOMPARE(Items(window.cbReceitas()), (QStringList{"15", "16"}));
        // Of the two prescriptions, the first one is selected after the search.
        QCOMPARE(window.cbReceitas()->currentText(), QString("15"));
        QCOMPARE(Items(window.cbAtestados()), QStringList{"3"});
        QVERIFY(Items(window.cbPedidosExame()).isEmpty());

        window.cbReceitas()->setCurrentIndex(1);
        // Previewing the selected prescription, 16, exports Receita_16.pdf, named by its key.
        window.btnVisualizarReceitaClick();
        QCOMPARE(exported.size(), 1);
        QVERIFY(exported.first().endsWith("/Receita_16.pdf"));

        // Moving to appointment 8, which has no documents, empties all three lists.
        window.appointmentGrid()->setCurrentIndex(window.appointmentGrid()->model()->index(1, 0));
        for (const QComboBox* list : {window.cbReceitas(), window.cbAtestados(), window.cbPedidosExame()})
            QVERIFY(Items(list).isEmpty());
        window.btnVisualizarReceitaClick();   // nothing listed: nothing to show
        QCOMPARE(exported.size(), 1);

        // A patient typed: the period starts at the first appointment and lists only that patient.
        window.edIdPaciente()->setFocus();
        window.edIdPaciente()->setText("2");
        QTest::keyClick(window.edIdPaciente(), Qt::Key_Tab);
        // Typing patient 2 and leaving the field moves the start date to Zélia's only appointment,
        // 10/01/2023. It also narrows both grids to her.
        QCOMPARE(window.edDataInicial()->date(), QDate(2023, 1, 10));
        QCOMPARE(Column(window.patientGrid(), 0), QStringList{"Zélia"});
        QCOMPARE(Column(window.appointmentGrid(), 0), QStringList{"5"});

        // Without a professional the search says so and keeps what it showed.
        window.edIdProfissional()->clear();
        // The missing professional is reported by the field's label and the search is not run, so
        // the grid still shows Zélia.
        window.btnPesquisarClick();
        QCOMPARE(messages.texts, QStringList{"O campo \"ID Profissional\" deve conter valor!"});
        QCOMPARE(Column(window.patientGrid(), 0), QStringList{"Zélia"});
        window.close();
        // Closing saves the now empty professional field as the preference. The read returns an
        // empty string, not the default "x", because an empty value was written.
        QCOMPARE(IniReadString(UxPreferencesPath(), "Profissional", "id_profissional", "x"), QString());
    }
};

QUELVO_TEST(HistoryTest)
#include "history_test.moc"
