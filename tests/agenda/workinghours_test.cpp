// Working hours: the day-string rules, and the window driven offscreen on a
// fresh database — typed boxes saved, reloaded, refused and replaced.
#include "agenda/tfparametrizarprofissional.h"
#include "agenda/workinghoursrules.h"
#include "core/formats.h"
#include "data/tfdac.h"
#include "forms/fieldrules.h"
#include "forms/timeedit.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

// Day(0) is Sunday, so index 1 is Monday, whose column is SEG.
constexpr int Monday = 1;

// Commits at once, so rows seeded here are visible to any other connection, including the
// window's.
void Execute(TfDAC& module, const QString& sql)
{
    module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
}

void SeedProfessional(TfDAC& module)
{
    // PARAMETRO rows refer to the professional, so one must exist before a save can succeed.
    Execute(module, "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês', 1)");
}

// The window of professional `id`, shown as its caller shows it.
std::unique_ptr<TfParametrizarProfissional> OpenWindow(const QString& id)
{
    auto window = std::make_unique<TfParametrizarProfissional>();
    // The id and name are set before show(), as a caller sets them; the reload checks rely on the
    // window having loaded that professional's row by then.
    window->edIdProfissional->setText(id);
    window->edNome->setText("Dra. Inês");
    window->show();
    // Returns null if the window is never exposed, and each caller's QVERIFY then stops the test.
    if (!QTest::qWaitForWindowExposed(window.get()))
        return nullptr;
    return window;
}

// Digits are typed key by key; any other text arrives as a paste would put it
// (into the box that keeps the focus while "Salvar" is clicked).
void Enter(TimeEdit* box, const QString& text)
{
    // The click gives the box focus, and selecting all makes the new input replace the old text.
    QTest::mouseClick(box, Qt::LeftButton);
    box->selectAll();
    // Typed digits pass through the box's own key handling ("0800" shows as "08:00"), while
    // setText puts texts such as "8:00" or " " into the box without that handling.
    if (text.isEmpty())
        QTest::keyClick(box, Qt::Key_Delete);
    else if (DigitsOnly(text) == text)
        QTest::keyClicks(box, text);
    else
        box->setText(text);
}

void Tick(QCheckBox* check, bool ticked)
{
    // Clicks only when the state differs, so calling it twice with the same value leaves the box
    // as it is.
    if (check->isChecked() != ticked)
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(8, check->height() / 2));
}

QStringList BoxTexts(const TfParametrizarProfissional::DayControls& day)
{
    QStringList texts;
    // The four boxes in order: entry, exit, entry, exit.
    for (const TimeEdit* box : day.hours)
        texts << box->text();
    return texts;
}

int Count(TfDAC& module, const QString& where)
{
    // Counts PARAMETRO rows; the condition is pasted into the statement as written.
    return module.ComandoSelectInt("select count(*) from PARAMETRO where " + where, "Default");
}

} // namespace

class WorkingHoursTest : public QObject {
    Q_OBJECT
private slots:
    void hourFields_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalized");
        QTest::addColumn<bool>("storable");
        // NormalizedHourField turns exactly four digits into hh:mm and leaves any other text as it
        // is; only hh:mm from 00:00 to 23:59, or an empty text, is storable.
        QTest::newRow("four digits") << "0800" << "08:00" << true;
        QTest::newRow("already a time") << "23:59" << "23:59" << true;
        QTest::newRow("empty") << "" << "" << true;
        QTest::newRow("four characters, one digit of hour") << "8:00" << "8:00" << false;
        QTest::newRow("minutes out of range") << "2575" << "25:75" << false;
        // "2400" becomes "24:00", which is refused because hours stop at 23.
        QTest::newRow("midnight of the next day") << "2400" << "24:00" << false;
        QTest::newRow("three digits") << "800" << "800" << false;
        QTest::newRow("blank") << " " << " " << false;
    }
    void hourFields()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalized);
        QFETCH(bool, storable);
        QCOMPARE(NormalizedHourField(typed), normalized);
        QCOMPARE(IsStorableHourField(normalized), storable);
    }

    void dayStringsAndLengths()
    {
        QCOMPARE(DayString(true, {"08:00", "12:00", "", ""}), QString("08:00;12:00;;"));
        // Four five-character times plus three separators make 23 characters.
        QCOMPARE(DayString(true, {"08:00", "12:00", "14:00", "18:00"}).size(), 23);
        // An unticked day stores the empty text, whatever its boxes hold.
        QCOMPARE(DayString(false, {"08:00", "12:00", "14:00", "18:00"}), QString(""));
        QCOMPARE(ConsultationLengthOf("20 minutos"), 20);
        QCOMPARE(ConsultationLengthItem(60), QString("60 minutos"));
        // 45 is not one of the lengths offered, so it gives no item.
        QCOMPARE(ConsultationLengthItem(45), QString());
        // Typed values reach the statement only as literals.
        const QString sql = ParametroSaveSql("7 or 1=1", {"a'b", "", "", "", "", "", ""}, 15, "150.00");
        // The non-numeric id "7 or 1=1" becomes null and the quote in a'b is doubled, so each
        // value stays a single literal.
        QVERIFY(sql.endsWith("values (    null , 'a''b' , '' , '' , '' , '' , '' , '' , 15 , 150.00 ) "));
    }

    void saveAndReload_data()
    {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("reloaded");
        QTest::addColumn<QString>("message");
        // A null "stored" text marks a row where the save is refused; an empty one means an empty
        // text is stored.
        const QStringList none{"", "", "", ""};
        const QString done = "Operação concluída!";
        QTest::newRow("morning only") << true << QStringList{"0800", "1200", "", ""} << "08:00;12:00;;"
                                      << QStringList{"08:00", "12:00", "", ""} << done;
        QTest::newRow("full day") << true << QStringList{"0800", "1200", "1400", "1800"} << "08:00;12:00;14:00;18:00"
                                  << QStringList{"08:00", "12:00", "14:00", "18:00"} << done;
        QTest::newRow("times on an unticked day") << false << QStringList{"0800", "1200", "", ""} << "" << none
                                                  << done;
        // No check orders the entry before the exit, so 22:00 followed by 06:00 is stored as
        // typed.
        QTest::newRow("exit before entry is kept") << true << QStringList{"2200", "0600", "", ""} << "22:00;06:00;;"
                                                   << QStringList{"22:00", "06:00", "", ""} << done;
        QTest::newRow("pasted 8:00 refused") << true << QStringList{"0800", "1200", "1400", "8:00"} << QString()
                                             << QStringList() << InvalidHourFieldMessage("Segunda", "8:00");
        QTest::newRow("25:75 refused") << true << QStringList{"2575", "", "", ""} << QString() << QStringList()
                                       << InvalidHourFieldMessage("Segunda", "25:75");
    }
    void saveAndReload()
    {
        QFETCH(bool, ticked);
        QFETCH(QStringList, typed);
        QFETCH(QString, stored);
        QFETCH(QStringList, reloaded);
        QFETCH(QString, message);

        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        SeedProfessional(module);

        auto window = OpenWindow("1");
        QVERIFY(window);
        const auto& monday = window->Day(Monday);
        Tick(monday.attends, ticked);
        for (int field = 0; field < 4; ++field)
            Enter(monday.hours[field], typed.at(field));
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        // Exactly one message is shown: either the success text or the refusal.
        QCOMPARE(messages.texts, QStringList{message});

        if (stored.isNull()) {   // refused: nothing written, the offending box focused
            QCOMPARE(Count(module, "ID_PROFISSIONAL = 1"), 0);
            // The box that still has focus holds the refused text.
            QVERIFY(!IsStorableHourField(QApplication::focusWidget()->property("text").toString()));
            return;
        }
        QCOMPARE(module.ComandoSelect("select SEG from PARAMETRO where ID_PROFISSIONAL = 1", "Default"), stored);
        QCOMPARE(Count(module, "SEG is null"), 0);   // a day off is the empty text
        // Sunday and Saturday are stored as empty texts in the same row.
        QCOMPARE(Count(module, "DOM = '' and SAB = ''"), 1);
        // Only a ticked day is checked here; an unticked day's boxes are checked after the reload.
        if (ticked)
            QCOMPARE(BoxTexts(monday), reloaded);   // the boxes show what was stored

        // The first window is destroyed before the second opens, so the reload can come only from
        // the database.
        window.reset();
        window = OpenWindow("1");
        QVERIFY(window);
        QCOMPARE(window->Day(Monday).attends->isChecked(), ticked);
        QCOMPARE(BoxTexts(window->Day(Monday)), reloaded);
        QVERIFY(!window->Day(0).attends->isChecked());
    }

    void professionalWithoutRow()
    {
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        SeedProfessional(module);

        auto window = OpenWindow("1");
        QVERIFY(window);
        for (int day = 0; day < 7; ++day) {
            QVERIFY(!window->Day(day).attends->isChecked());
            QCOMPARE(BoxTexts(window->Day(day)), QStringList({"", "", "", ""}));
        }
        QCOMPARE(window->cbTempoConsulta->currentText(), QString("15 minutos"));
        QCOMPARE(window->edVrConsulta->text(), QString("0,00"));
        QVERIFY(!window->Day(0).repeat);   // nothing before Sunday
        // Saturday has no following day, so there is no button named after it.
        QVERIFY(!window->findChild<QPushButton*>("btnRepetirSabado"));

        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Operação concluída!"});
        // Saving the defaults writes a row with 15 minutes and a fee of 0.
        QCOMPARE(Count(module, "ID_PROFISSIONAL = 1 and DOM = '' and SAB = '' and TEMPO_CONSULTA = 15 and VR_CONSULTA = 0"), 1);
        QVERIFY(window->isVisible());   // the window stays open
    }

    void existingRowReplaced()
    {
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        SeedProfessional(module);
        // A row with a 45-minute length and a fee of 150 is already in place, so it is what the
        // window loads.
        Execute(module, "insert into PARAMETRO (ID_PROFISSIONAL, DOM, SEG, TER, QUA, QUI, SEX, SAB, TEMPO_CONSULTA, "
                        "VR_CONSULTA) values (1, '', '07:00;11:00;;', '', '', '', '', '', 45, 150)");

        auto window = OpenWindow("1");
        QVERIFY(window);
        QVERIFY(window->Day(Monday).attends->isChecked());
        QCOMPARE(BoxTexts(window->Day(Monday)), QStringList({"07:00", "11:00", "", ""}));
        // 45 is not offered, so the combo box shows its first item, 15 minutes.
        QCOMPARE(window->cbTempoConsulta->currentText(), QString("15 minutos"));   // 45 is not offered
        QCOMPARE(window->edVrConsulta->text(), QString("150,00"));

        // Tuesday's "Repetir dia anterior" copies Monday; its check box keeps its state.
        const auto& tuesday = window->Day(Monday + 1);
        // Each "repeat" button is named after the day it copies from.
        QCOMPARE(tuesday.repeat->objectName(), QString("btnRepetirSegunda"));
        QTest::mouseClick(tuesday.repeat, Qt::LeftButton);
        QCOMPARE(BoxTexts(tuesday), QStringList({"07:00", "11:00", "", ""}));
        QVERIFY(!tuesday.attends->isChecked());
        Tick(tuesday.attends, true);
        // "Limpar" empties Monday's boxes and leaves it ticked: a ticked empty day.
        QTest::mouseClick(window->Day(Monday).clear, Qt::LeftButton);
        QCOMPARE(BoxTexts(window->Day(Monday)), QStringList({"", "", "", ""}));
        QVERIFY(window->Day(Monday).attends->isChecked());

        QTest::mouseClick(window->edVrConsulta, Qt::LeftButton);
        window->edVrConsulta->selectAll();
        // A dot groups thousands and a comma marks decimals, so the text reads 1500.5, which the
        // box later shows as "1.500,50".
        QTest::keyClicks(window->edVrConsulta, "1.500,5");
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);   // saving twice replaces the row
        QCOMPARE(messages.texts, QStringList({"Operação concluída!", "Operação concluída!"}));
        QCOMPARE(window->edVrConsulta->text(), QString("1.500,50"));
        QCOMPARE(Count(module, "ID_PROFISSIONAL = 1"), 1);
        // The selected columns are joined with ';'. Monday is ticked but empty, so it gives ";;;";
        // the result is ";;;" + ";" + "07:00;11:00;;" + ";" + "15" + ";" + "1500.5".
        QCOMPARE(module.ComandoSelectExt("select SEG, TER, TEMPO_CONSULTA, VR_CONSULTA from PARAMETRO", "Default"),
                 QString(";;;;07:00;11:00;;;15;1500.5"));
    }

    // Typed key by key: no character is dropped on the way, so no other number is stored.
    void invalidFeeRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("two commas") << "1,2,3";
        QTest::newRow("exponent") << "1e308";
        QTest::newRow("negative") << "-5";
        QTest::newRow("letters") << "cem reais";
        QTest::newRow("three decimals") << "1,505";
    }
    void invalidFeeRefused()
    {
        QFETCH(QString, typed);
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;
        SeedProfessional(module);
        auto window = OpenWindow("1");
        QVERIFY(window);
        QTest::mouseClick(window->edVrConsulta, Qt::LeftButton);
        window->edVrConsulta->selectAll();
        QTest::keyClicks(window->edVrConsulta, typed);
        // Leaving the box does not reformat or correct an invalid text.
        QTest::keyClick(window->edVrConsulta, Qt::Key_Tab);
        QCOMPARE(window->edVrConsulta->text(), typed);   // left as typed
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{InvalidValueMessage("Valor da Consulta")});
        // After the refusal the focus returns to the fee, and no row is written.
        QCOMPARE(window->focusWidget(), window->edVrConsulta);
        QCOMPARE(Count(module, "ID_PROFISSIONAL = 1"), 0);
    }

    void failedSaveRollsBackAndTells()
    {
        TempDatabase db;
        RecordingMessages messages;
        TfDAC module;   // no professional 9: the row's foreign key fails

        // Professional 9 does not exist, so the insert breaks the foreign key.
        auto window = OpenWindow("9");
        QVERIFY(window);
        Tick(window->Day(Monday).attends, true);
        Enter(window->Day(Monday).hours[0], "0800");
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        QCOMPARE(messages.texts.size(), 2);
        QCOMPARE(messages.texts.at(0), QString("Erro ao salvar parâmetros!"));
        QVERIFY(!messages.texts.at(1).isEmpty());   // the engine's own message follows
        // "0800" was typed and the box shows "08:00"; the failed save leaves the box unchanged.
        QCOMPARE(window->Day(Monday).hours[0]->text(), QString("08:00"));   // the boxes keep what was typed
        // No PARAMETRO row exists at all, so the failed save left nothing behind.
        QCOMPARE(Count(module, "1 = 1"), 0);

        // The window's connection is usable again: with the professional there, saving works.
        Execute(module, "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (9, 'Dr. Caio', 1)");
        messages.clear();
        QTest::mouseClick(window->btnSalvar, Qt::LeftButton);
        QCOMPARE(messages.texts, QStringList{"Operação concluída!"});
        // Monday is ticked with only an entry time, so three of its four fields are empty.
        QCOMPARE(module.ComandoSelect("select SEG from PARAMETRO where ID_PROFISSIONAL = 9", "Default"),
                 QString("08:00;;;"));
    }
};

#include "testregistry.h"
QUELVO_TEST(WorkingHoursTest)
#include "workinghours_test.moc"
