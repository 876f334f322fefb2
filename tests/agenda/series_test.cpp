// Repeated bookings: the dates a repetition gives, what stands in each
// occurrence's way, booking the free ones at once, and moving or deleting a
// series from one occurrence on.
#include "agenda/appointmentstore.h"
#include "agenda/dayslots.h"
#include "agenda/recurrence.h"
#include "agenda/seriesstore.h"
#include "agenda/tfagendar.h"
#include "agenda/tfalterarserie.h"
#include "agenda/tfeditaragenda.h"
#include "agenda/tfeditarencaixe.h"
#include "agenda/tfrepetiragenda.h"
#include "core/nationalholidays.h"
#include "data/fbquery.h"
#include "data/tfdac.h"
#include "data/unitofwork.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// Parses each "yyyy-MM-dd" text into a QDate, keeping the order, so the data rows can list
// expected dates as readable text; a text in any other form yields an invalid QDate and the
// comparison fails.
QList<QDate> Dates(const QStringList& texts)
{
    QList<QDate> dates;
    for (const QString& text : texts)
        dates << QDate::fromString(text, "yyyy-MM-dd");
    return dates;
}

// Tuesdays at 14:00 for 30 minutes, from 10/11/2026 (the week before
// Proclamação da República falls on a Sunday; 17/11 and 24/11 are plain
// Tuesdays, 08/12 is the office's own holiday).
const QDateTime TuesdayTwo(QDate(2026, 11, 10), QTime(14, 0));

// idAgenda defaults to 0 for a booking not yet in AGENDA; SaveSeries and SaveAppointment receive
// it that way, and after SaveAppointment the record carries its new key.
AppointmentRecord First(int idAgenda = 0)
{
    AppointmentRecord r;
    r.idAgenda = idAgenda;
    r.motivo = "Consulta";
    r.inicio = TuesdayTwo;
    // Thirty minutes, 14:00 to 14:30, the same as the TEMPO_CONSULTA of 30 that SeedOffice gives
    // professional 1.
    r.fim = TuesdayTwo.addSecs(30 * 60);
    r.idProfissional = 1;
    r.idPaciente = 1;
    r.idConvenio = 1;
    r.vrConsulta = 120;
    r.anotacao = "Fisioterapia";
    return r;
}

void SeedOffice()
{
    // Each weekday column holds "entry;exit;entry;exit": Monday has only a morning, Tuesday has
    // 08:00–12:00 and 14:00–18:00, and an empty text means no attendance. The 08.12.2026 row is
    // deleted before it is inserted, so the insert cannot collide with a row the holiday register
    // may already hold for that date.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values "
             "(1, 'Dra. Inês', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, "
             "'João D''Ávila', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, "
             "'Maria', 1)",
             "insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, "
             "SEX, SAB, TEMPO_CONSULTA, VR_CONSULTA) "
             "values (1, '', '08:00;12:00;;', '08:00;12:00;14:00;18:00', '', '', "
             "'', '', 30, 120)",
             "delete from FERIADO where DATA = '08.12.2026'",
             "insert into FERIADO (DATA, DESCRICAO) values ('08.12.2026', "
             "'Imaculada Conceição')",
             // Maria already holds the fourth Tuesday.
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, "
             "CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (50, '01.12.2026 "
             "14:00', '01.12.2026 14:30', "
             "'Consulta', 'Consulta/Pendente', 'Pendente', 0, 1, 2, 1)"});
}

// The starts of the rows the condition picks, in order, as "dd/MM/yyyy
// hh:mm:ss|...".
QString Starts(const QString& where)
{
    // Reads through a fresh module, so it sees only what has been committed.
    TfDAC module;
    std::unique_ptr<FbQuery> query = module.InstanciaQuery("Default", true);
    // The condition is pasted straight into the statement and comes only from the tests' own
    // strings.
    query->prepare("select HH_INICIAL from AGENDA where " + where + " order by HH_INICIAL");
    query->open();
    QStringList starts;
    while (query->next())
        starts << query->value(0).toDateTime().toString("dd/MM/yyyy hh:mm:ss");
    // An empty string means no row matched.
    return starts.join('|');
}

} // namespace

class SeriesTest : public QObject {
    Q_OBJECT
private slots:
    void dates_data()
    {
        QTest::addColumn<QDate>("first");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("times");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QStringList>("expected");
        // RepeatKind travels as an int column and is cast back in dates(); the "until" column
        // stays an invalid QDate when the count alone bounds the series.
        QTest::newRow("weekly, four times") << QDate(2026, 12, 22) << int(RepeatKind::Weekly) << 4 << QDate()
                                            << QStringList{"2026-12-22", "2026-12-29", "2027-01-05", "2027-01-12"};
        // From 03/03 every 14 days gives 17/03 and then 31/03; the end date itself is included.
        QTest::newRow("every two weeks until a date, the last day included")
            << QDate(2026, 3, 3) << int(RepeatKind::EveryTwoWeeks) << 0 << QDate(2026, 3, 31)
            << QStringList{"2026-03-03", "2026-03-17", "2026-03-31"};
        // MonthlyWeekday keeps the ordinal weekday: 13/01/2026 is the second Tuesday, and so are
        // 10/02 and 10/03.
        QTest::newRow("monthly, second Tuesday") << QDate(2026, 1, 13) << int(RepeatKind::MonthlyWeekday) << 3
                                                 << QDate() << QStringList{"2026-01-13", "2026-02-10", "2026-03-10"};
        // 30/01/2026 is January's fifth Friday; February and March have only four, so their last
        // Fridays (27/02 and 27/03) are taken.
        QTest::newRow("monthly from a fifth Friday: the month's last Friday")
            << QDate(2026, 1, 30) << int(RepeatKind::MonthlyWeekday) << 3 << QDate()
            << QStringList{"2026-01-30", "2026-02-27", "2026-03-27"};
        // 02/11/2026 is the first Monday, and the rule carries over into January 2027 (the first
        // Monday, 04/01).
        QTest::newRow("monthly across the year's end")
            << QDate(2026, 11, 2) << int(RepeatKind::MonthlyWeekday) << 3 << QDate()
            << QStringList{"2026-11-02", "2026-12-07", "2027-01-04"};
    }
    void dates()
    {
        QFETCH(QDate, first);
        QFETCH(int, kind);
        QFETCH(int, times);
        QFETCH(QDate, until);
        QFETCH(QStringList, expected);
        const RepeatRule rule{RepeatKind(kind), times, until};
        // An empty text means the rule is acceptable; this is checked first, so the dates are
        // compared only for rules that would be allowed.
        QCOMPARE(RepeatRuleProblem(first, rule), QString());
        QCOMPARE(OccurrenceDates(first, rule), Dates(expected));
    }

    void badRules_data()
    {
        QTest::addColumn<int>("times");
        QTest::addColumn<QDate>("until");
        QTest::addColumn<QString>("message");
        // The count must lie between 2 and 104; a count of 0 is allowed only together with an end
        // date.
        QTest::newRow("once") << 1 << QDate() << "Informe um número de vezes entre 2 e 104.";
        QTest::newRow("too many") << 105 << QDate() << "Informe um número de vezes entre 2 e 104.";
        QTest::newRow("nothing") << 0 << QDate() << "Informe o número de vezes ou a data final da repetição.";
        QTest::newRow("until the first day")
            << 0 << QDate(2026, 3, 3) << "A data final da repetição deve ser posterior a 03/03/2026.";
        // The next weekly date after 03/03 is 10/03, so an end on 09/03 leaves the first date
        // alone.
        QTest::newRow("until before the next")
            << 0 << QDate(2026, 3, 9) << "Até 09/03/2026 não há outra data para repetir a consulta.";
    }
    void badRules()
    {
        QFETCH(int, times);
        QFETCH(QDate, until);
        QFETCH(QString, message);
        // All rows start from 03/03/2026, a Tuesday.
        QCOMPARE(RepeatRuleProblem(QDate(2026, 3, 3), RepeatRule{RepeatKind::Weekly, times, until}), message);
        // An unbounded "until" never books more than the limit.
        QCOMPARE(OccurrenceDates(QDate(2026, 3, 3), RepeatRule{RepeatKind::Weekly, 0, QDate(2040, 1, 1)}).size(),
                 MaxOccurrences);
    }

    void holidays()
    {
        // 2026's Easter falls on 05/04 and 2027's on 28/03.
        QCOMPARE(EasterSunday(2026), QDate(2026, 4, 5));
        QCOMPARE(EasterSunday(2027), QDate(2027, 3, 28));
        const QList<Holiday> days = BrazilNationalHolidays(2027);
        QCOMPARE(days.size(), 10);
        // Index 1 of the date-sorted list is Good Friday, two days before 2027's Easter on 28/03.
        QCOMPARE(days.at(1).date, QDate(2027, 3, 26));
        QCOMPARE(days.at(1).name, QString("Sexta-feira Santa"));
        QVERIFY(std::is_sorted(days.begin(), days.end(),
                               [](const Holiday& a, const Holiday& b) { return a.date < b.date; }));
        // The register of a new database holds this year's and next year's.
        TempDatabase db;
        // The register is filled relative to the current date when the database is created, so the
        // year is read at run time and is not fixed.
        const int year = QDate::currentDate().year();
        // The row count must equal the computed holidays of both years, so a year missing from the
        // register would show up here.
        QCOMPARE(Value(QString("select count(*) from FERIADO where DATA between "
                               "'01.01.%1' and '31.12.%2'")
                           .arg(year)
                           .arg(year + 1)),
                 QString::number(BrazilNationalHolidays(year).size() + BrazilNationalHolidays(year + 1).size()));
        QCOMPARE(Value(QString("select DESCRICAO from FERIADO where DATA = '25.12.%1'").arg(year)), QString("Natal"));
    }

    void problems_data()
    {
        QTest::addColumn<QTime>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("inside");
        // The hours are 08:00–12:00 and 14:00–18:00, and the end bound is inclusive: 11:30 plus 30
        // minutes ends exactly at 12:00 and is accepted.
        QTest::newRow("first slot") << QTime(8, 0) << 30 << true;
        QTest::newRow("ends at the exit") << QTime(11, 30) << 30 << true;
        // 11:45 plus 30 minutes ends at 12:15, past the morning exit, so it is refused.
        QTest::newRow("runs past the exit") << QTime(11, 45) << 30 << false;
        // 12:00 to 12:30 falls in the gap between the two shifts.
        QTest::newRow("over lunch") << QTime(12, 0) << 30 << false;
        QTest::newRow("afternoon") << QTime(17, 30) << 30 << true;
        QTest::newRow("before opening") << QTime(7, 30) << 30 << false;
    }
    void problems()
    {
        QFETCH(QTime, start);
        QFETCH(int, minutes);
        QFETCH(bool, inside);
        const QDateTime at(QDate(2026, 11, 10), start);
        const QStringList fields{"08:00", "12:00", "14:00", "18:00"};
        QCOMPARE(WithinWorkingHours(at, at.addSecs(minutes * 60), fields), inside);
    }

    // A weekly series across a holiday, the office's own holiday, a slot taken
    // by another patient and a fit-in: only the free ones are booked, at once,
    // as one series.
    void seriesAcrossHolidayAndTakenSlot()
    {
        TempDatabase db;
        SeedOffice();
        // Row 51 is a zero-length fit-in for Maria on 22/12 at 14:00; the check still treats that
        // slot as taken.
        Execute({"insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, "
                 "CONTEXTO, SITUACAO, VR_CONSULTA, "
                 "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (51, "
                 "'22.12.2026 14:00', '22.12.2026 14:00', "
                 "'Encaixe-Consulta', 'Encaixe-Consulta/Pendente', 'Pendente', 0, "
                 "1, 2, 1)"});
        TfDAC module;
        // Eight weekly Tuesdays, from 10/11 to 29/12/2026.
        const QList<QDate> dates = OccurrenceDates(TuesdayTwo.date(), RepeatRule{RepeatKind::Weekly, 8, {}});
        // CheckSeries returns one Occurrence for each date, in order, each with its problem (or
        // none); this list is what SaveSeries later books from.
        QList<Occurrence> occurrences = CheckSeries(module, First(), dates);
        QStringList seen;
        for (const Occurrence& o : occurrences)
            seen << o.inicio.toString("dd/MM hh:mm") + " " + ProblemText(o);
        // 01/12 clashes with Maria's row 50, 08/12 is the seeded holiday, and 22/12 is the fit-in;
        // the other five are free.
        QCOMPARE(seen, QStringList({"10/11 14:00 Livre", "17/11 14:00 Livre", "24/11 14:00 Livre",
                                    "01/12 14:00 Horário ocupado", "08/12 14:00 Feriado: Imaculada Conceição",
                                    "15/12 14:00 Livre", "22/12 14:00 Horário ocupado", "29/12 14:00 Livre"}));

        // The same series on Wednesdays: the professional does not attend.
        AppointmentRecord wednesday = First();
        wednesday.inicio = wednesday.inicio.addDays(1);
        wednesday.fim = wednesday.fim.addDays(1);
        // QUA is empty in PARAMETRO, so any Wednesday falls outside the working hours.
        const auto off = CheckSeries(module, wednesday, {wednesday.inicio.date()});
        QCOMPARE(ProblemText(off.first()), QString("Fora do horário de atendimento"));

        const QList<int> keys = SaveSeries(module, First(), occurrences);
        // Only the five free occurrences are written; their keys come after the existing rows 50
        // and 51, and the first key, 52, also serves as ID_SERIE for all five.
        QCOMPARE(keys, QList<int>({52, 53, 54, 55, 56}));
        QCOMPARE(Starts("ID_SERIE = 52"), QString("10/11/2026 14:00:00|17/11/2026 14:00:00|24/11/2026 14:00:00|"
                                                  "15/12/2026 14:00:00|29/12/2026 14:00:00"));
        // Concatenating annotation, reason, patient and fee, and counting the distinct results,
        // checks that every row copied the same fields from First().
        QCOMPARE(Value("select count(distinct cast(ANOTACAO as varchar(200)) || "
                       "MOTIVO || ID_PACIENTE || VR_CONSULTA) from AGENDA "
                       "where ID_SERIE = 52"),
                 QString("1"));
        // Maria's rows 50 and 51 are untouched.
        QCOMPARE(Value("select count(*) from AGENDA where ID_PACIENTE = 2"), QString("2"));

        // Checked before another workstation booked one of them: nothing is
        // written.
        Execute({"delete from AGENDA where ID_SERIE = 52"});
        // Row 60 takes 29/12, which was free when the occurrences were checked, so the list is now
        // stale.
        Execute({"insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, "
                 "CONTEXTO, SITUACAO, VR_CONSULTA, "
                 "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (60, "
                 "'29.12.2026 14:00', '29.12.2026 14:30', "
                 "'Consulta', 'Consulta/Pendente', 'Pendente', 0, 1, 2, 1)"});
        // SaveSeries checks the slots again while writing and throws rather than booking the four
        // dates that are still free.
        QVERIFY_THROWS_EXCEPTION(SeriesChangedError, SaveSeries(module, First(), occurrences));
        // No transaction is left open after the throw.
        QVERIFY(!module.ADUpdateTransaction.isActive());
        // All or nothing: none of patient 1's rows were written.
        QCOMPARE(Value("select count(*) from AGENDA where ID_PACIENTE = 1"), QString("0"));

        // A booked appointment repeated: it heads its series and is not booked
        // twice.
        AppointmentRecord booked = First();
        // Writes the booking and sets booked.idAgenda, which the series then reuses as its key.
        SaveAppointment(module, booked);
        occurrences = CheckSeries(module, booked, dates.mid(0, 3));
        // The booking's own row on 10/11 does not make its slot count as taken.
        QVERIFY(occurrences.first().free());
        const QList<int> again = SaveSeries(module, booked, occurrences);
        QCOMPARE(again.first(), booked.idAgenda);
        // Three rows, not four: the existing booking heads the series instead of being booked a
        // second time.
        QCOMPARE(Value(QString("select count(*) from AGENDA where ID_SERIE = %1").arg(booked.idAgenda)), QString("3"));
    }

    // "esta e as seguintes" from the third occurrence: the first two stay, an
    // attended one and another patient's row stay; "só esta" takes one row.
    void deleteAndMoveFromOneOccurrence()
    {
        TempDatabase db;
        SeedOffice();
        TfDAC module;
        const QList<QDate> dates = OccurrenceDates(TuesdayTwo.date(), RepeatRule{RepeatKind::Weekly, 3, {}});
        // Three weekly rows, 10/11, 17/11 and 24/11, all of them free.
        QList<int> keys = SaveSeries(module, First(), CheckSeries(module, First(), dates));
        const QList<QDate> later = OccurrenceDates(QDate(2026, 12, 15), RepeatRule{RepeatKind::Weekly, 3, {}});
        // Two more weeks of the same series, as a repeat from its first row would
        // add.
        for (const QDate& date : later) {
            AppointmentRecord row = First();
            row.inicio = QDateTime(date, TuesdayTwo.time());
            row.fim = row.inicio.addSecs(1800);
            // The keys come out as 103, 104 and 105 (100 plus the current size), dated 15/12,
            // 22/12 and 29/12 and tied to the first row's series.
            row.idAgenda = 100 + int(keys.size());
            row.idSerie = keys.first();
            // Each row is written in its own unit of work and committed, so the later queries see
            // it.
            UnitOfWork work(module);
            InsertAppointmentRow(module, row);
            work.commit();
            keys << row.idAgenda;
        }
        QCOMPARE(SeriesOf(module, keys.at(2)), keys.first());
        // A row outside any series gives 0.
        QCOMPARE(SeriesOf(module, 50), 0);
        // Row 104, on 22/12, becomes attended; series moves and deletes pass over it.
        Execute({QString("update AGENDA set SITUACAO = 'Realizada' where ID_AGENDA = %1").arg(keys.at(4))});

        // Moving the third on by a week and an hour: it and the later unattended
        // ones move alike.
        QCOMPARE(MoveSeriesFrom(module, keys.at(2), QDateTime(QDate(2026, 12, 1), QTime(15, 0))), 3);
        QCOMPARE(Starts(QString("ID_SERIE = %1").arg(keys.first())),
                 QString("10/11/2026 14:00:00|17/11/2026 14:00:00|01/12/2026 "
                         "15:00:00|22/12/2026 14:00:00|"
                         "22/12/2026 15:00:00|05/01/2027 15:00:00"));
        // Onto Maria's row: refused, nothing moved.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 MoveSeriesFrom(module, keys.at(2), QDateTime(QDate(2026, 12, 1), QTime(14, 0))));
        QVERIFY(!module.ADUpdateTransaction.isActive());
        // Row 103 still sits where the first move put it, so the refused move changed no row at
        // all.
        QCOMPARE(Value(QString("select HH_INICIAL from AGENDA where ID_AGENDA = %1").arg(keys.at(3))),
                 QString("22/12/2026 15:00:00"));
        // Only this one, back a week: a move by a whole series step lands where the
        // next one was.
        MoveAppointment(module, keys.at(1), QDateTime(QDate(2026, 11, 24), QTime(14, 0)));
        QCOMPARE(Value(QString("select HH_INICIAL from AGENDA where ID_AGENDA = %1").arg(keys.at(1))),
                 QString("24/11/2026 14:00:00"));

        // Each row a series change moves or deletes has its row in the trail.
        const auto trailed = [](const char* action) {
            return Value(QString("select count(*) from AUDITORIA where ACAO = '%1' and TABELA = 'AGENDA' and "
                                 "ID_PACIENTE = 1").arg(action));
        };
        const QString changedBefore = trailed("Agendamento alterado");
        // Row 105 is the last in the series, so moving it from 05/01 15:00 to 16:00 moves only
        // that row and adds one audit row.
        QCOMPARE(MoveSeriesFrom(module, keys.at(5), QDateTime(QDate(2027, 1, 5), QTime(16, 0))), 1);
        QCOMPARE(trailed("Agendamento alterado").toInt(), changedBefore.toInt() + 1);
        // From k1 (now 24/11) on, the rows k1, k2, 103 and 105 are deleted, while the attended row
        // 104 is kept: 4 rows in all.
        QCOMPARE(DeleteSeriesFrom(module, keys.at(1)), 4);
        // No row had been deleted before this point, so the trail holds exactly the four.
        QCOMPARE(trailed("Agendamento excluído"), QString("4"));
        QCOMPARE(Starts(QString("ID_SERIE = %1").arg(keys.first())),
                 QString("10/11/2026 14:00:00|22/12/2026 14:00:00"));
        // Maria's row 50 is not part of the series and survives.
        QCOMPARE(Value("select count(*) from AGENDA where ID_AGENDA = 50"), QString("1"));
        DeleteAppointment(module, keys.first());
        // Deleting the head takes only that row; the attended row still carries the old series
        // key.
        QCOMPARE(Starts(QString("ID_SERIE = %1").arg(keys.first())), QString("22/12/2026 14:00:00"));
    }

    // The secretary repeats a new booking from the editor, sees the list, books
    // the free dates, then deletes "Esta e as seguintes" from the third one.
    void repeatAndDeleteThroughTheEditor()
    {
        TempDatabase db;
        RecordingMessages messages;
        SeedOffice();
        TfEditarAgenda editor;
        // An empty key means a new booking for professional 1, on 10/11 from 14:00 to 14:30.
        editor.SetRequest({"", "1", "Dra. Inês", TuesdayTwo, TuesdayTwo.addSecs(1800), false});
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        editor.Principal.edIdPaciente->setFocus(Qt::TabFocusReason);
        editor.Principal.edIdPaciente->setText("1");
        // Tab leaves the box, which triggers the patient lookup checked on the next line.
        QTest::keyClick(editor.Principal.edIdPaciente, Qt::Key_Tab);
        QCOMPARE(editor.Principal.noPaciente(), QString("João D'Ávila"));
        QVERIFY(editor.btnRepetir->isVisible());
        QVERIFY(!editor.btnMover->isEnabled());

        QStringList seen;
        // Queued before the click: btnRepetir opens a modal window, and the click does not return
        // until that window closes. The zero-delay timer therefore runs inside the window's event
        // loop, where it can drive the window.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfRepetirAgenda*>(QApplication::activeModalWidget());
            QVERIFY(window);
            // Six weekly dates, 10/11 to 15/12, include 01/12 (taken) and 08/12 (holiday), so the
            // summary reads 4 free and 2 with a problem.
            window->edVezes->setValue(6);
            for (int row = 0; row < window->grdDatas->rowCount(); ++row)
                seen << window->grdDatas->item(row, 0)->text() + " " + window->grdDatas->item(row, 2)->text();
            seen << window->lbResumo->text();
            window->rbAte->setChecked(true);
            // An end date of 09/11 comes before the first date, 10/11, so the rule is refused and
            // the booking button is disabled.
            window->edAte->setDate(QDate(2026, 11, 9));
            seen << window->lbResumo->text() + (window->btnAgendar->isEnabled() ? " enabled" : " disabled");
            // Switching back to counting restores the six times before booking.
            window->rbVezes->setChecked(true);
            window->btnAgendar->click();
        });
        editor.btnRepetir->click();
        QCOMPARE(seen, QStringList({"ter 10/11/2026 Livre", "ter 17/11/2026 Livre", "ter 24/11/2026 Livre",
                                    "ter 01/12/2026 Horário ocupado", "ter 08/12/2026 Feriado: Imaculada Conceição",
                                    "ter 15/12/2026 Livre", "6 datas: 4 livres, 2 com problema (não serão agendadas).",
                                    "A data final da repetição deve ser posterior a "
                                    "10/11/2026. disabled"}));
        // Only the four free dates are booked, and the editor closes itself.
        QCOMPARE(messages.last(), QString("4 consultas agendadas."));
        QVERIFY(!editor.isVisible());
        QCOMPARE(Starts("ID_PACIENTE = 1"), QString("10/11/2026 14:00:00|17/11/2026 14:00:00|24/11/2026 14:00:00|"
                                                    "15/12/2026 14:00:00"));

        // The fit-in editor offers no repetition.
        TfEditarEncaixe fitIn;
        QVERIFY(fitIn.btnRepetir->isHidden());

        // Deleting the third: the window asks which ones.
        const QString third = Value("select ID_AGENDA from AGENDA where HH_INICIAL = '24.11.2026 14:00'");
        TfEditarAgenda again;
        // The key of the 24/11 row, which is 14 days after TuesdayTwo.
        again.SetRequest(
            {third, "1", "Dra. Inês", TuesdayTwo.addDays(14), TuesdayTwo.addDays(14).addSecs(1800), false});
        again.show();
        QVERIFY(QTest::qWaitForWindowActive(&again));
        QVERIFY(again.btnMover->isEnabled());
        QString caption;
        // The same zero-delay timer pattern as above, here for the window that asks which rows of
        // the series to delete.
        QTimer::singleShot(0, [&] {
            auto* window = qobject_cast<TfAlterarSerie*>(QApplication::activeModalWidget());
            QVERIFY(window);
            caption = window->windowTitle() + "|" + window->btnConfirmar->text();
            // "Só esta" is preselected, so deleting only one row is the default.
            QVERIFY(window->rbSoEsta->isChecked());
            window->rbSeguintes->setChecked(true);
            window->btnConfirmar->click();
        });
        again.btnExcluir->click();
        QCOMPARE(caption, QString("Excluir Agendamento|Excluir"));
        QVERIFY(!again.isVisible());
        // The rows from 24/11 on (24/11 and 15/12) are gone; the first two and Maria's row remain.
        QCOMPARE(Starts("ID_PACIENTE = 1"), QString("10/11/2026 14:00:00|17/11/2026 14:00:00"));
        QCOMPARE(Value("select count(*) from AGENDA where ID_AGENDA = 50"), QString("1"));
    }
};

QUELVO_TEST(SeriesTest)
#include "series_test.moc"
