// The holiday register window: a year's list, a holiday included, a second one
// on the same day refused with the dialog offered again, one moved to another
// day, one deleted after the question, and a later year's national holidays
// added without doubling those already there; repeated bookings see the change.
#include "agenda/holidaystore.h"
#include "agenda/seriesstore.h"
#include "agenda/tfferiados.h"
#include "data/tfdac.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

class HolidaysTest : public QObject {
    Q_OBJECT
private slots:
    void registerWindow()
    {
        TempDatabase db;
        RecordingMessages messages;
        QList<Holiday> answers;
        int asked = 0;
        TfFeriados::AskHoliday() = [&](QWidget*, const QString&, Holiday& holiday) {
            ++asked;
            if (answers.isEmpty())
                return false;
            holiday = answers.takeFirst();
            return true;
        };
        TfFeriados window;
        const int year = QDate::currentDate().year();
        QCOMPARE(window.edAno->value(), year);
        QCOMPARE(window.grdFeriados->rowCount(), int(BrazilNationalHolidays(year).size()));

        // Included; then the same day again is refused and the dialog comes back.
        const QDate anniversary(year, 7, 14);
        answers = {{anniversary, "Aniversário da cidade"}, {anniversary, "Outro"}};
        QTest::mouseClick(window.btnIncluir, Qt::LeftButton);
        QTest::mouseClick(window.btnIncluir, Qt::LeftButton);
        QCOMPARE(asked, 3);
        QCOMPARE(messages.texts, QStringList{"Já existe um feriado em " + anniversary.toString("dd/MM/yyyy") + "."});
        QCOMPARE(Value(QString("select DESCRICAO from FERIADO where DATA = '%1'").arg(anniversary.toString(Qt::ISODate))),
                 QString("Aniversário da cidade"));

        // Moved to another day: repeated bookings meet it there.
        window.grdFeriados->selectRow(window.grdFeriados->findItems("Aniversário da cidade", Qt::MatchExactly)[0]->row());
        const QDate moved = anniversary.addDays(1);
        answers = {{moved, "Aniversário da cidade"}};
        QTest::mouseClick(window.btnAlterar, Qt::LeftButton);
        QCOMPARE(Value(QString("select count(*) from FERIADO where DATA in ('%1', '%2')")
                           .arg(anniversary.toString(Qt::ISODate), moved.toString(Qt::ISODate))),
                 QString("1"));
        TfDAC module;
        AppointmentRecord first;
        first.inicio = QDateTime(anniversary, QTime(9, 0));
        first.fim = first.inicio.addSecs(1800);
        first.idProfissional = 1;
        const QList<Occurrence> occurrences = CheckSeries(module, first, {anniversary, moved});
        QCOMPARE(occurrences.at(0).problem == OccurrenceProblem::Holiday, false);
        QCOMPARE(occurrences.at(1).problem, OccurrenceProblem::Holiday);
        QCOMPARE(occurrences.at(1).holiday, QString("Aniversário da cidade"));

        // Deleted after Yes; No keeps it.
        window.grdFeriados->selectRow(window.grdFeriados->findItems("Aniversário da cidade", Qt::MatchExactly)[0]->row());
        messages.answers = {false};
        QTest::mouseClick(window.btnExcluir, Qt::LeftButton);
        QCOMPARE(window.grdFeriados->rowCount(), int(BrazilNationalHolidays(year).size()) + 1);
        messages.answers = {true};
        QTest::mouseClick(window.btnExcluir, Qt::LeftButton);
        QCOMPARE(window.grdFeriados->rowCount(), int(BrazilNationalHolidays(year).size()));

        // A later year: its national holidays once, then nothing more to add.
        window.edAno->setValue(year + 3);
        QCOMPARE(window.grdFeriados->rowCount(), 0);
        QTest::mouseClick(window.btnNacionais, Qt::LeftButton);
        QCOMPARE(window.grdFeriados->rowCount(), int(BrazilNationalHolidays(year + 3).size()));
        QTest::mouseClick(window.btnNacionais, Qt::LeftButton);
        QCOMPARE(messages.last(), QString("Os feriados nacionais de %1 já estavam no cadastro.").arg(year + 3));
        QCOMPARE(window.grdFeriados->rowCount(), int(BrazilNationalHolidays(year + 3).size()));
        TfFeriados::AskHoliday() = nullptr;
    }
};

QUELVO_TEST(HolidaysTest)
#include "holidays_test.moc"
