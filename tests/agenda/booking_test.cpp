// Writing appointments: keys, fit-in minutes, fees, CONTEXTO, and several
// workstations booking at once through the loopback server.
#include "agenda/appointmentstore.h"
#include "data/fberror.h"
#include "data/tfdac.h"
#include "privateserver.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QTest>
#include <atomic>
#include <memory>
#include <thread>
#include <vector>

namespace {

// Monday 25 March 2024 at 08:00 is the slot most tests book, and the other starts are derived from
// it by adding seconds: for example, nine is Eight plus 3600.
const QDateTime Eight(QDate(2024, 3, 25), QTime(8, 0));

// Inserts professional 1 and patients 1 and 2 through the "Update" transaction, so every booking
// below can point at existing people. The doubled quote in D''Ávila is the SQL escape for an
// apostrophe.
void SeedPeople(TfDAC& module)
{
    for (const char* sql : {"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)",
                            "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João D''Ávila', 1)",
                            "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Maria', 1)"})
        module.ComandoExecute(sql, "Update");
    // Committing makes these rows visible to the other TfDAC connections that the tests open
    // later, such as the stations and the check connection.
    module.CommitUpdateTransaction();
}

// Builds a 15-minute appointment for professional 1 on plan 1 with a fee of 150; patient 1 is the
// default. For example, Booking("Consulta", Eight) gives 08:00–08:15.
AppointmentRecord Booking(const QString& motivo, const QDateTime& start, int patient = 1)
{
    AppointmentRecord r;
    r.motivo = motivo;
    r.inicio = start;
    r.fim = start.addSecs(15 * 60);
    r.idProfissional = 1;
    r.idPaciente = patient;
    r.idConvenio = 1;
    r.vrConsulta = 150;
    return r;
}

} // namespace

class BookingTest : public QObject {
    Q_OBJECT
private slots:
    // Only a "Consulta" motive on plan "1" keeps the 150 fee, with or without the "Encaixe-"
    // prefix. The padded " 1 " still counts as plan 1, so the plan is expected to be compared
    // trimmed. Returns and plan "2" propose 0.
    void fees_data()
    {
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<QString>("plan");
        QTest::addColumn<double>("fee");
        QTest::newRow("private consultation") << "Consulta" << "1" << 150.0;
        QTest::newRow("private fit-in consultation") << "Encaixe-Consulta" << " 1 " << 150.0;
        QTest::newRow("return") << "Retorno" << "1" << 0.0;
        QTest::newRow("fit-in return") << "Encaixe-Retorno" << "1" << 0.0;
        QTest::newRow("insured") << "Consulta" << "2" << 0.0;
    }
    void fees()
    {
        QFETCH(QString, motivo);
        QFETCH(QString, plan);
        QFETCH(double, fee);
        QCOMPARE(ProposedFee(motivo, plan, 150.0), fee);
    }

    void bookingFitInsAndStates()
    {
        TempDatabase db;
        TfDAC module;
        SeedPeople(module);
        // main has no key yet, so this save inserts it and writes the new key back into the
        // record.
        AppointmentRecord main = Booking("Consulta", Eight);
        QCOMPARE(SaveAppointment(module, main), 1);   // first key of an empty table

        // Both fit-ins target the booked 08:00 slot, so each one is expected to take the next free
        // minute instead of being refused.
        AppointmentRecord fit1 = Booking("Encaixe-Consulta", Eight, 2);
        AppointmentRecord fit2 = Booking("Encaixe-Retorno", Eight, 2);
        SaveAppointment(module, fit1);
        SaveAppointment(module, fit2);
        // The first fit-in lands on 08:01 and the second on 08:02, because 08:01 is already taken.
        // A fit-in's end equals its start, whatever end Booking gave it.
        QCOMPARE(fit1.inicio.time(), QTime(8, 1));
        QCOMPARE(fit1.fim, fit1.inicio);
        QCOMPARE(fit2.inicio.time(), QTime(8, 2));

        // main now carries its key, so this save updates the row. CONTEXTO is rebuilt as
        // motive/situation, giving "Consulta/Sala de Espera".
        main.situacao = "Sala de Espera";
        main.anotacao = "Dor de cabeça; \"urgente\" – trazer exames";
        SaveAppointment(module, main);
        // GetTableValue joins the fields with ';', so the annotation's own semicolon and quotes
        // show up unchanged inside the joined string.
        QCOMPARE(module.GetTableValue("AGENDA", "ID_AGENDA", "1", "CONTEXTO;SITUACAO;ANOTACAO;HH_INICIAL", "Default"),
                 QString("Consulta/Sala de Espera;Sala de Espera;Dor de cabeça; \"urgente\" – trazer exames;"
                         "25/03/2024 08:00:00"));

        // A plain consultation on a taken start is refused with SlotTakenError. Afterwards the
        // update transaction must not be left active.
        AppointmentRecord again = Booking("Consulta", Eight, 2);
        QVERIFY_THROWS_EXCEPTION(SlotTakenError, SaveAppointment(module, again));
        QVERIFY(!module.ADUpdateTransaction.isActive());

        // A fit-in booked on a free slot takes the next minute and leaves the slot itself bookable.
        const QDateTime nine = Eight.addSecs(3600);
        AppointmentRecord freeFit = Booking("Encaixe-Consulta", nine, 2);
        SaveAppointment(module, freeFit);
        QCOMPARE(freeFit.inicio, nine.addSecs(60));
        AppointmentRecord onFreeSlot = Booking("Consulta", nine, 2);
        SaveAppointment(module, onFreeSlot);
        QCOMPARE(onFreeSlot.inicio, nine);

        // A failed edit (moved onto a booked start) rolls back: the row is as it was,
        // and another station edits it at once.
        AppointmentRecord moved = onFreeSlot;
        // This edit moves an existing row onto the taken 08:00. It is expected to fail with
        // FbError from the database, not with SlotTakenError.
        moved.inicio = Eight;
        moved.anotacao = "não gravar";
        QVERIFY_THROWS_EXCEPTION(FbError, SaveAppointment(module, moved));
        QVERIFY(!module.ADUpdateTransaction.isActive());
        {
            // A separate TfDAC is another connection. Its save succeeding at once shows that the
            // failed edit left nothing holding the row. The block closes that connection before
            // the check.
            TfDAC otherStation;
            AppointmentRecord edit = onFreeSlot;
            edit.anotacao = "outra estação";
            SaveAppointment(otherStation, edit);
        }
        // The row keeps its 09:00 start, and its annotation is the other station's, not "não
        // gravar".
        QCOMPARE(module.GetTableValue("AGENDA", "ID_AGENDA", QString::number(onFreeSlot.idAgenda),
                                      "HH_INICIAL;ANOTACAO", "Default"),
                 QString("25/03/2024 09:00:00;outra estação"));
        SaveAppointment(module, onFreeSlot);   // and this station goes on saving

        // Five rows existed (main, two fit-ins, freeFit, onFreeSlot), so removing main leaves 4.
        DeleteAppointment(module, main.idAgenda);
        QCOMPARE(module.ComandoSelectInt("select count(*) from AGENDA", "Default"), 4);   // fit-ins stay
    }

    // Another station takes the fit-in's minute between the free-minute read and the
    // insert: a trigger commits that station's row (autonomous transaction) right before
    // the first insert, so the collision happens on every run. The fit-in moves on.
    void fitInMinuteTakenMeanwhileMovesOn()
    {
        TempDatabase db;
        TfDAC module;
        SeedPeople(module);
        AppointmentRecord main = Booking("Consulta", Eight);
        SaveAppointment(module, main);
        // The trigger fires only once per session because of the USER_SESSION flag. In an
        // autonomous transaction it commits a row at exactly the minute being inserted, with key
        // new.ID_AGENDA + 100 so the keys don't clash.
        module.ComandoExecute(
            "create trigger OTHER_STATION for AGENDA before insert as begin "
            "  if (rdb$get_context('USER_SESSION', 'OTHER_STATION') is null) then begin "
            "    rdb$set_context('USER_SESSION', 'OTHER_STATION', 1); "
            "    in autonomous transaction do "
            "      insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, ID_PROFISSIONAL, "
            "                          ID_PACIENTE, ID_CONVENIO) "
            "      values (new.ID_AGENDA + 100, new.HH_INICIAL, new.HH_FINAL, 'Encaixe-Retorno', "
            "              'Encaixe-Retorno/Pendente', 'Pendente', new.ID_PROFISSIONAL, 2, 1); "
            "  end "
            "end",
            "Update");
        module.CommitUpdateTransaction();

        // The fit-in reads 08:01 as free, collides with the trigger's row there, and is expected
        // to retry at 08:02.
        AppointmentRecord fit = Booking("Encaixe-Consulta", Eight);
        SaveAppointment(module, fit);
        QCOMPARE(fit.inicio.time(), QTime(8, 2));
        QCOMPARE(module.ComandoSelectInt("select count(*) from AGENDA where HH_INICIAL = '2024-03-25 08:01' "
                                         "and ID_PACIENTE = 2 and MOTIVO = 'Encaixe-Retorno'",
                                         "Default"),
                 1);   // the other station's row stays
        // Three rows: main at 08:00, the other station's row at 08:01, and the fit-in at 08:02.
        QCOMPARE(module.ComandoSelectInt("select count(*) from AGENDA", "Default"), 3);
        QVERIFY(!module.ADUpdateTransaction.isActive());
    }

    // Office rows run only two stations, through a private server that uses its own SYSDBA
    // password.
    void severalWorkstationsBookAtOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("office");   // two workstations through a server with the office's own password
        QTest::newRow("same slot") << "same" << false;
        QTest::newRow("different slots") << "different" << false;
        QTest::newRow("fit-ins on one slot") << "fitins" << false;
        QTest::newRow("office server, same slot") << "same" << true;
        QTest::newRow("office server, different slots") << "different" << true;
    }
    void severalWorkstationsBookAtOnce()
    {
        QFETCH(QString, kind);
        QFETCH(bool, office);
        // The test needs a running Firebird server on loopback and fails with the startup hint
        // otherwise.
        QVERIFY2(TempDatabase::ServerListening(), "no Firebird server on loopback: scripts/firebird-server.sh start");
        std::unique_ptr<PrivateServer> officeServer;
        if (office) {
            // If the private server did not start, its log becomes the failure message.
            officeServer = std::make_unique<PrivateServer>(PrivateServer::Options{"cEdro-Azul_71", ""});
            QVERIFY2(officeServer->running(), qPrintable(officeServer->log()));
        }
        // The database is seeded through the default connection before useServer switches later
        // TfDACs to the server.
        TempDatabase db;
        {
            TfDAC seed;
            SeedPeople(seed);
            AppointmentRecord main = Booking("Consulta", Eight);
            // Only the fit-in case books the 08:00 consultation, so every concurrent fit-in must
            // find a later minute. This adds the one extra row checked at the end.
            if (kind == "fitins")
                SaveAppointment(seed, main);
        }
        if (office)
            db.useServer(officeServer->port(), "SYSDBA", "cEdro-Azul_71");
        else
            db.useServer(TempDatabase::ServerPort());
        const int Stations = office ? 2 : 4;
        constexpr int Each = 5;
        std::vector<std::unique_ptr<TfDAC>> stations;
        for (int i = 0; i < Stations; ++i)
            stations.push_back(std::make_unique<TfDAC>());
        // Each station has to report an encrypted wire before any booking starts.
        for (auto& station : stations)
            QCOMPARE(station->ComandoSelect("select rdb$get_context('SYSTEM', 'WIRE_ENCRYPTED') from rdb$database",
                                            "Default"),
                     QString("TRUE"));

        // The counters are atomic because every station's loop increments them and the loops may
        // run at once.
        std::atomic<int> saved{0}, refused{0}, failed{0};
        RunAtOnce(Stations, [&](int station) {
            for (int n = 0; n < Each; ++n) {
                QDateTime start = Eight;
                QString motivo = "Consulta";
                // Every station and n gets its own 15-minute slot. For example, station 1 with n =
                // 2 gives 60*15*7 seconds, which is 105 minutes, so the start is 09:45.
                if (kind == "different")
                    start = Eight.addSecs(60 * 15 * (station * Each + n));
                else if (kind == "fitins")
                    motivo = "Encaixe-Consulta";
                AppointmentRecord r = Booking(motivo, start);
                try {
                    SaveAppointment(*stations[station], r);
                    ++saved;
                } catch (const SlotTakenError&) {
                    ++refused;
                } catch (...) {
                    ++failed;
                }
            }
        });
        QCOMPARE(failed.load(), 0);
        TfDAC check;
        // Rows, distinct keys and distinct starts must all be equal, so no key or start was handed
        // out twice under concurrency.
        const int rows = check.ComandoSelectInt("select count(*) from AGENDA", "Default");
        const int distinctKeys = check.ComandoSelectInt("select count(distinct ID_AGENDA) from AGENDA", "Default");
        const int distinctStarts = check.ComandoSelectInt("select count(distinct HH_INICIAL) from AGENDA", "Default");
        QCOMPARE(distinctKeys, rows);
        QCOMPARE(distinctStarts, rows);
        for (auto& station : stations) {
            // Each workstation sees the other's bookings once its reading is renewed.
            station->CommitDefaultTransaction();
            QCOMPARE(station->ComandoSelectInt("select count(*) from AGENDA", "Default"), rows);
        }
        if (kind == "same") {
            // In the same-slot case exactly one save wins and every other attempt is refused. The
            // refusal text is expected to start with "Este horário ".
            QCOMPARE(saved.load(), 1);
            QCOMPARE(refused.load(), Stations * Each - 1);
            QCOMPARE(QString(SlotTakenError().what()).left(13), QString("Este horário "));
        } else {
            // Different slots and fit-ins never refuse, so every attempt is stored.
            QCOMPARE(saved.load(), Stations * Each);
            QCOMPARE(rows, Stations * Each + (kind == "fitins" ? 1 : 0));
        }
    }
};

QUELVO_TEST(BookingTest)
#include "booking_test.moc"
