// The consultation desk and its record against a real database: which rows open
// a record, saving, marking done, deleting, and what the documents receive.
#include "agenda/dayrowsmodel.h"
#include "agenda/tfconsultar.h"
#include "agenda/tfrealizarconsulta.h"
#include "core/appglobals.h"
#include "core/inifile.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace {

// Monday 25/03/2024, 08:00–09:00 in 15-minute slots: a "Retorno" in the waiting
// room at 08:15 and a pending fit-in at 08:16.
void SeedDay()
{
    // A separate connection seeds the day and commits, so the desk's own connection reads these
    // rows. SEG holds the Monday hours.
    TfDAC module;
    for (const char* sql :
         {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês D''Ávila', 1)",
          "insert into PARAMETRO (ID_PROFISSIONAL, SEG, TEMPO_CONSULTA, VR_CONSULTA) values (1, '08:00;09:00;;', 15, 150)",
          "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João', 1)",
          "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, ANOTACAO, "
          "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (7, '2024-03-25 08:15', '2024-03-25 08:30', 'Retorno', "
          "'Retorno/Sala de Espera', 'Sala de Espera', 80, 'dor de cabeça', 1, 1, 1)",
          "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
          "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (8, '2024-03-25 08:16', '2024-03-25 08:16', "
          "'Encaixe-Consulta', 'Encaixe-Consulta/Pendente', 'Pendente', 0, 1, 1, 1)"})
        module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
}

// found stays false when no row has the key, which is what the delete test checks.
struct StoredRow {
    bool found = false;
    QString situacao, contexto, anotacao;
    double vrConsulta = 0;
};

// A fresh connection reads only committed data, so this shows what was actually saved.
StoredRow Stored(int idAgenda)
{
    TfDAC module;
    auto query = module.InstanciaQuery("Default", true);
    query->prepare("select SITUACAO, CONTEXTO, ANOTACAO, VR_CONSULTA from AGENDA where ID_AGENDA = ?");
    query->setParams({idAgenda});
    query->open();
    StoredRow row;
    if (query->next()) {
        row.found = true;
        row.situacao = query->value(0).toString();
        row.contexto = query->value(1).toString();
        row.anotacao = query->value(2).toString();
        row.vrConsulta = query->value(3).toDouble();
    }
    return row;
}

// Grid rows of the seeded day.
enum { Row0800, Row0815, Row0816, Row0830, Row0845 };

// The desk opened on the seeded day; records are shown non-modally and handed to `drive`.
struct Desk {
    TfConsultar window;
    std::function<void(TfRealizarConsulta&)> drive;
    // The number of records the desk opened, which tells the tests whether a double-click opened
    // one.
    int shown = 0;

    // Professional 1 is stored in the preferences before the window builds its day. The ShowRecord
    // hook replaces modal display: it shows the record, waits until it is exposed, lets drive act
    // on it, then closes it.
    Desk()
    {
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        TfConsultar::ShowRecord() = [this](TfRealizarConsulta& record) {
            ++shown;
            record.show();
            QVERIFY(QTest::qWaitForWindowExposed(&record));
            if (drive)
                drive(record);
            record.close();
        };
        window.dateEdit()->setDate(QDate(2024, 3, 25));
        window.show();
        window.BuildDay();
    }
    // Both hooks are static. The ShowRecord lambda captures this, so they are reset here to keep
    // later tests from calling into a destroyed Desk.
    ~Desk()
    {
        window.close();
        TfConsultar::ShowRecord() = nullptr;
        TfRealizarConsulta::OpenDocument() = nullptr;
    }
};

// The background brush of a row's Paciente column, which the desk colours by state.
QColor Background(const TfConsultar& window, int row)
{
    return window.rows()->index(row, DayRowsModel::Paciente).data(Qt::BackgroundRole).value<QBrush>().color();
}

} // namespace

class DeskTest : public QObject {
    Q_OBJECT
private slots:
    // A free slot shows no record, so every expected text stays empty. Fees are shown with a
    // decimal comma, as in "80,00".
    void rowOpensItsRecord_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("idAgenda");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("notes");
        QTest::newRow("free slot opens nothing") << int(Row0800) << QString() << QString() << QString() << QString()
                                                 << QString();
        QTest::newRow("booked slot") << int(Row0815) << "7" << "Retorno" << "Sala de Espera" << "80,00"
                                     << "dor de cabeça";
        QTest::newRow("fit-in by its own minute") << int(Row0816) << "8" << "Encaixe-Consulta" << "Pendente"
                                                  << "0,00" << QString();
    }
    void rowOpensItsRecord()
    {
        QFETCH(int, row);
        QFETCH(QString, idAgenda);
        TempDatabase db;
        RecordingMessages messages;
        SeedDay();
        Desk desk;
        // The key column is hidden. The seeded day has five rows: four slots plus the fit-in at
        // 08:16.
        QVERIFY(desk.window.grid()->isColumnHidden(DayRowsModel::IdAgenda));
        QCOMPARE(desk.window.windowTitle(), QString("Realizar Consultas"));
        QCOMPARE(desk.window.rows()->rowCount(), 5);

        QList<QPair<ConsultationDocument, ConsultationDocumentValues>> issued;
        // Documents are collected here instead of being opened, together with the values each one
        // received.
        TfRealizarConsulta::OpenDocument() = [&](ConsultationDocument document, const ConsultationDocumentValues& v) {
            issued << qMakePair(document, v);
        };
        QString seen;
        desk.drive = [&](TfRealizarConsulta& record) {
            QCOMPARE(record.windowTitle(), QString("Realizar Consultas"));
            QCOMPARE(record.HelpContext, 220);
            QCOMPARE(record.edNoPaciente()->text(), QString("João"));
            QCOMPARE(record.edIdProfissional()->text(), QString("1"));
            QCOMPARE(record.edNoProfissional()->text(), QString("Dra. Inês D'Ávila"));
            QTEST(record.edMotivo()->text(), "motivo");
            QTEST(record.lbSituacao()->text(), "situacao");
            QTEST(record.edVrConsulta()->text(), "fee");
            QTEST(record.edAnotacao()->toPlainText(), "notes");
            // Both seeded situations, waiting room and pending, are expected to give a red label.
            QCOMPARE(record.lbSituacao()->palette().color(QPalette::WindowText), QColor(0xFF, 0, 0));
            QVERIFY(record.button("Salvar")->isEnabled());
            QVERIFY(record.button("Excluir")->isEnabled());
            QVERIFY(record.edIdPaciente()->focusPolicy() == Qt::NoFocus);
            // Every document gets what the boxes show, an unsaved fee included.
            record.edVrConsulta()->setText("1.234,5");
            for (const char* caption : {"Emitir Receita", "Solicitar Exame", "Emitir Atestado", "Emitir Recibo"})
                QTest::mouseClick(record.button(caption), Qt::LeftButton);
            // The key is read before "Sair" closes the record.
            seen = record.edIdAgenda()->text();
            QTest::mouseClick(record.button("Sair"), Qt::LeftButton);
        };
        desk.window.grdAgendaDblClick(row);

        QCOMPARE(seen, idAgenda);
        // A free slot must open nothing, and any other row opens exactly one record.
        QCOMPARE(desk.shown, idAgenda.isEmpty() ? 0 : 1);
        QVERIFY(messages.texts.isEmpty());
        if (idAgenda.isEmpty()) {
            QVERIFY(issued.isEmpty());
            return;
        }
        QCOMPARE(issued.size(), 4);
        const QList<ConsultationDocument> order = {ConsultationDocument::Receita, ConsultationDocument::Exame,
                                                   ConsultationDocument::Atestado, ConsultationDocument::Recibo};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(int(issued.at(i).first), int(order.at(i)));
            const ConsultationDocumentValues& v = issued.at(i).second;
            QCOMPARE(v.idAgenda, idAgenda);
            // The document date is the row's start, written as dd/MM/yyyy hh:mm:ss.
            QCOMPARE(v.data, desk.window.rows()->rowAt(row)->inicio.toString("dd/MM/yyyy hh:mm:ss"));
            QCOMPARE(v.idPaciente, QString("1"));
            QCOMPARE(v.noPaciente, QString("João"));
            QCOMPARE(v.idConvenio, QString("1"));
            QCOMPARE(v.valor, 1234.5);
        }
        // Leaving without saving stores nothing.
        QCOMPARE(Stored(idAgenda.toInt()).vrConsulta, idAgenda == "7" ? 80.0 : 0.0);
    }

    // Unchecked, the row stays in the waiting room with a red background. Checked, it becomes
    // "Realizada" with context "Retorno/Realizada" and a grey background.
    void saveUpdatesTheRowInPlace_data()
    {
        QTest::addColumn<bool>("markDone");
        QTest::addColumn<QString>("situacao");
        QTest::addColumn<QString>("contexto");
        QTest::addColumn<QColor>("colour");
        QTest::newRow("notes and fee only") << false << "Sala de Espera" << "Retorno/Sala de Espera"
                                            << QColor(0xFF, 0, 0);
        QTest::newRow("marked as done") << true << "Realizada" << "Retorno/Realizada" << QColor("#A0A0A4");
    }
    void saveUpdatesTheRowInPlace()
    {
        QFETCH(bool, markDone);
        QFETCH(QString, situacao);
        TempDatabase db;
        RecordingMessages messages;
        SeedDay();
        Desk desk;
        desk.drive = [&](TfRealizarConsulta& record) {
            // "95,50" is expected to be stored as 95.5.
            record.edVrConsulta()->setText("95,50");
            record.edAnotacao()->setPlainText("Retorno sem queixas.\nManter a dose.");
            record.ckRealizada()->setChecked(markDone);
            QTest::mouseClick(record.button("Salvar"), Qt::LeftButton);
            // "Salvar" saves and closes the record.
            QVERIFY(!record.isVisible());
        };
        desk.window.grdAgendaDblClick(Row0815);

        QVERIFY(messages.texts.isEmpty());
        const StoredRow stored = Stored(7);
        QCOMPARE(stored.situacao, situacao);
        QTEST(stored.contexto, "contexto");
        QCOMPARE(stored.anotacao, QString("Retorno sem queixas.\nManter a dose."));
        QCOMPARE(stored.vrConsulta, 95.5);
        // Only the row was read again: the fit-in row is still the next one.
        const DayRow* row = desk.window.rows()->rowAt(Row0815);
        QTEST(row->contexto, "contexto");
        QCOMPARE(row->situacao, situacao);
        QTEST(Background(desk.window, Row0815), "colour");
        // Row 0816 still holds fit-in 8, so no rows were inserted or shifted by the save.
        QCOMPARE(desk.window.rows()->rowAt(Row0816)->idAgenda, 8);

        // Reopened: a done consultation leaves only "Sair".
        desk.drive = [&](TfRealizarConsulta& record) {
            QCOMPARE(record.lbSituacao()->text(), situacao);
            QCOMPARE(record.edVrConsulta()->text(), QString("95,50"));
            for (const char* caption : {"Salvar", "Excluir", "Emitir Receita", "Emitir Recibo"})
                QCOMPARE(record.button(caption)->isEnabled(), !markDone);
            QCOMPARE(record.ckRealizada()->isEnabled(), !markDone);
            QCOMPARE(record.edAnotacao()->isEnabled(), !markDone);
            QVERIFY(record.button("Sair")->isEnabled());
            if (markDone)
                QCOMPARE(record.lbSituacao()->palette().color(QPalette::WindowText), QColor(0, 0, 0xFF));
            QTest::mouseClick(record.button("Sair"), Qt::LeftButton);
        };
        desk.window.grdAgendaDblClick(Row0815);
        // Two double-clicks opened two records.
        QCOMPARE(desk.shown, 2);
    }

    // Deleting a slot's appointment leaves that slot free, with key 0. Deleting a fit-in removes
    // its row, leaving four rows.
    void deleteFreesTheRow_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("idAgenda");
        QTest::addColumn<QStringList>("rowsAfter");
        QTest::newRow("slot becomes free") << int(Row0815) << 7
                                           << QStringList{"08:00 0", "08:15 0", "08:16 8", "08:30 0", "08:45 0"};
        QTest::newRow("fit-in leaves the day") << int(Row0816) << 8
                                               << QStringList{"08:00 0", "08:15 7", "08:30 0", "08:45 0"};
    }
    void deleteFreesTheRow()
    {
        QFETCH(int, row);
        QFETCH(int, idAgenda);
        TempDatabase db;
        RecordingMessages messages;
        SeedDay();
        Desk desk;
        desk.drive = [](TfRealizarConsulta& record) { QTest::mouseClick(record.button("Excluir"), Qt::LeftButton); };
        // No, the default, keeps the appointment; Yes deletes it.
        messages.answers = {false};
        desk.window.grdAgendaDblClick(row);
        QVERIFY(Stored(idAgenda).found);
        messages.answers = {true};
        desk.window.grdAgendaDblClick(row);

        // Each attempt asks the same question, and No is the default both times.
        QCOMPARE(messages.texts, QStringList(2, "Excluir este agendamento? A exclusão não pode ser desfeita."));
        QCOMPARE(messages.questionDefaults, QList<bool>({false, false}));
        QVERIFY(!Stored(idAgenda).found);
        QStringList shown;
        for (const DayRow& dayRow : desk.window.rows()->rows())
            shown << dayRow.inicio.toString("hh:mm") + " " + QString::number(dayRow.idAgenda);
        QTEST(shown, "rowsAfter");
        // Rebuilding the day agrees with what the desk shows.
        desk.window.BuildDay();
        QStringList rebuilt;
        for (const DayRow& dayRow : desk.window.rows()->rows())
            rebuilt << dayRow.inicio.toString("hh:mm") + " " + QString::number(dayRow.idAgenda);
        QCOMPARE(rebuilt, shown);
    }
};

QUELVO_TEST(DeskTest)
#include "desk_test.moc"
