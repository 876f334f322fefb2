// The day agenda window against a real database: settings, rows, colours and the editor hand-off.
#include "agenda/dayrowsmodel.h"
#include "agenda/tfagendar.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

namespace {

// Seeds one professional with SEG hours 08:00 and 09:00 and a 15-minute consultation, one patient,
// a booking from 08:15 to 08:30 and a fit-in at 08:16 whose start and end are equal.
void SeedDay()
{
    TfDAC module;
    // The apostrophe in the name is escaped by doubling it in SQL.
    for (const char* sql :
         {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês D''Ávila', 1)",
          "insert into PARAMETRO (ID_PROFISSIONAL, SEG, TEMPO_CONSULTA, VR_CONSULTA) values (1, '08:00;09:00;;', 15, 150)",
          "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)",
          "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, "
          "ID_PACIENTE, ID_CONVENIO) values (7, '2024-03-25 08:15', '2024-03-25 08:30', 'Retorno', "
          "'Retorno/Sala de Espera', 'Sala de Espera', 1, 1, 1)",
          "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, "
          "ID_PACIENTE, ID_CONVENIO) values (8, '2024-03-25 08:16', '2024-03-25 08:16', 'Encaixe-Consulta', "
          "'Encaixe-Consulta/Pendente', 'Pendente', 1, 1, 1)"})
        module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
}

} // namespace

class AgendaWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The window takes the professional from the preferences, shows the hours, builds slots around
    // the bookings, colours them and hands each double-clicked row to the editor hook.
    void dayFromSettingsAndEditorHandOff()
    {
        TempDatabase db;
        RecordingMessages messages;
        SeedDay();
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        QList<AgendaEditorRequest> opened;
        // The hook records requests instead of opening an editor; the scope guard resets it to
        // null even when a check fails.
        TfAgendar::OpenEditor() = [&](const AgendaEditorRequest& request) { opened << request; };
        auto restore = qScopeGuard([] { TfAgendar::OpenEditor() = nullptr; });

        TfAgendar window;
        window.dateEdit()->setDate(QDate(2024, 3, 25));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(window.nomeProfissionalEdit()->text(), QString("Dra. Inês D'Ávila"));
        QCOMPARE(window.tempoConsultaEdit()->text(), QString("15"));
        // The stored semicolons show as spaces in the hours box.
        QCOMPARE(window.dayBox(1)->text(), QString("08:00 09:00  "));
        window.BuildDay();

        const QList<DayRow>& rows = window.rows()->rows();
        QStringList shown;
        for (const DayRow& row : rows)
            shown << row.inicio.toString("hh:mm") + " " + QString::number(row.idAgenda) + " " + row.noConvenio;
        // Free 15-minute slots run from 08:00 to 09:00; the 08:15 booking takes its slot and the
        // 08:16 fit-in sits after it. Free rows carry id 0 and no plan name.
        QCOMPARE(shown, (QStringList{"08:00 0 ", "08:15 7 Particular", "08:16 8 Particular", "08:30 0 ",
                                     "08:45 0 "}));
        const QModelIndex booked = window.rows()->index(1, DayRowsModel::Paciente);
        // The booked row is expected in red in the patient column, and the fit-in row in yellow in
        // its first column.
        QCOMPARE(booked.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(0xFF, 0, 0));
        QCOMPARE(window.rows()->index(2, 0).data(Qt::BackgroundRole).value<QBrush>().color(), QColor("#FFFF00"));

        // Rows are double-clicked in the order booking, fit-in, free slot; the free slot opens
        // with an empty id and its own start time.
        window.grdAgendaDblClick(1);
        window.grdAgendaDblClick(2);
        window.grdAgendaDblClick(0);
        QCOMPARE(opened.size(), 3);
        QCOMPARE(opened.at(0).idAgenda, QString("7"));
        QVERIFY(!opened.at(0).fitIn);
        QVERIFY(opened.at(1).fitIn);
        QCOMPARE(opened.at(2).idAgenda, QString());
        QCOMPARE(opened.at(2).inicio, QDateTime(QDate(2024, 3, 25), QTime(8, 0)));
        QVERIFY(messages.texts.isEmpty());

        // A zero length never loops: the day says why and shows only its fit-ins.
        window.tempoConsultaEdit()->setText("0");
        window.BuildDay();
        QCOMPARE(window.rows()->rowCount(), 1);
        QVERIFY(!window.problemText().isEmpty());

        window.close();
        // Closing saves the consultation length to the preferences, here the '0' just typed.
        QCOMPARE(IniReadString(UxPreferencesPath(), "Profissional", "tempo_consulta", "?"), QString("0"));
    }

    void outsideTheHoursAsksFirst()
    {
        TempDatabase db;
        RecordingMessages messages;
        SeedDay();
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        int opened = 0;
        TfAgendar::OpenEditor() = [&](const AgendaEditorRequest&) { ++opened; };
        auto restore = qScopeGuard([] { TfAgendar::OpenEditor() = nullptr; });
        TfAgendar window;
        window.dateEdit()->setDate(QDate(2024, 3, 25));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Narrowing the hours puts the 08:16 fit-in outside them, and it stays as the last row.
        window.dayBox(1)->setText("08:00 08:10  ");   // hours changed after the fit-in was booked
        window.BuildDay();
        const int fitIn = int(window.rows()->rowCount()) - 1;
        // Answering No keeps the editor closed; answering Yes on the next double-click opens it.
        messages.answers = {false};
        window.grdAgendaDblClick(fitIn);
        QCOMPARE(messages.last(), QString("O profissional não atende nesse dia/horário. Continuar a agenda?"));
        QCOMPARE(opened, 0);
        messages.answers = {true};
        window.grdAgendaDblClick(fitIn);
        QCOMPARE(opened, 1);
        window.close();
    }
};

QUELVO_TEST(AgendaWindowTest)
#include "agendawindow_test.moc"
