// Every register searched on every column, and hostile text typed into the
// real search box and saved through the real register: each gives rows or a
// Portuguese message, never a raw engine text, and the window goes on.
#include "core/win1252.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarconvenio.h"
#include "registers/tfcadastrarespecialidade.h"
#include "registers/tfcadastrarespecializacao.h"
#include "registers/tfcadastrarexame.h"
#include "registers/tfcadastrargrupomedicamento.h"
#include "registers/tfcadastrarlocal.h"
#include "registers/tfcadastrarmedicamento.h"
#include "registers/tfcadastrarmodeloatestado.h"
#include "registers/tfcadastrarpaciente.h"
#include "registers/tfcadastrarprofissional.h"
#include "registers/tfcadastrarusuario.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using RegisterFactory = std::function<TfzRegistro*()>;
// Registers the factory type with Qt's meta-type system, so QTest::addColumn and QFETCH can carry
// one factory per data row and each row builds a fresh register window.
Q_DECLARE_METATYPE(RegisterFactory)

namespace {

// Each call of the returned lambda creates a new T, and the caller owns it;
// everyColumnOfEveryRegister hands it straight to a unique_ptr.
template <class T>
RegisterFactory Make() { return [] { return new T; }; }

// One row in every table a register lists, so joined columns have something to match.
void Seed()
{
    // The inserts refer to ID_LOCAL 1, ID_CONVENIO 1, ID_GRUPO_MEDICAMENTO 2 and ID_ESPECIALIDADE
    // 1 without inserting those rows here, so those rows must already exist in the temporary
    // database.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Rui Alves', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO, DT_NASCIMENTO, CPF) values (1, 'Ana Lima', 1, '1980-03-25', '52998224725')",
             "insert into MEDICAMENTO (ID_MEDICAMENTO, NOME, ID_GRUPO_MEDICAMENTO) values (1, 'Dipirona', 2)",
             "insert into ESPECIALIZACAO (ID_PROFISSIONAL, ID_ESPECIALIDADE) values (1, 1)"});
}

// A text the column's type accepts.
QString SampleFor(FieldType type)
{
    // The sample must parse as the column's type, so that the search reaches the query instead of
    // stopping at input: "1" for both integer kinds, "1,5" with a comma decimal for Float, a
    // day/month/year date for Date and DateTime, and "a" otherwise.
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer: return QStringLiteral("1");
    case FieldType::Float: return QStringLiteral("1,5");
    case FieldType::Date:
    case FieldType::DateTime: return QStringLiteral("25/03/1980");
    default: return QStringLiteral("a");
    }
}

// Types into the real search box, one key at a time, and ends with Enter.
void Search(TfzRegistro& w, const QString& text)
{
    // The box is focused and cleared first, so the typed keys are the whole search text and
    // nothing is left from the previous column.
    QLineEdit* box = w.searchBox();
    box->setFocus();
    box->clear();
    TypeKeys(box, text);
    if (box->text() != text)   // characters the keyboard path drops (a NUL) go in as pasted
        box->setText(text);
    // Enter starts the search through the window's own key handling; RunSearch is never called
    // directly here.
    QTest::keyClick(box, Qt::Key_Return);
}

// Any recorded text that opens with "Ocorreu", or that mentions "SQL" or "violation", counts as a
// raw engine text. An empty list gives false, so a search that shows no message passes.
bool RawEngineText(const QStringList& texts)
{
    for (const QString& text : texts)
        if (text.startsWith("Ocorreu") || text.contains("SQL") || text.contains("violation"))
            return true;
    return false;
}

// %1 takes the offending character and %2 its code point in upper-case hex, e.g. arg("Ω", "03A9");
// the data rows build their expected messages from this one text.
const QString EncodingMessage = QStringLiteral("O caractere \"%1\" (U+%2) não pode ser gravado na base de dados. "
                                               "Remova-o do texto e tente novamente.");

} // namespace

// Each slot opens its own TempDatabase and RecordingMessages, so neither rows nor recorded
// messages carry over from one data row to the next.
class HostileInputTest : public QObject {
    Q_OBJECT

private slots:
    // One data row for each of the eleven registers.
    void everyColumnOfEveryRegister_data()
    {
        QTest::addColumn<RegisterFactory>("create");
        QTest::newRow("patients") << Make<TfCadastrarPaciente>();
        QTest::newRow("professionals") << Make<TfCadastrarProfissional>();
        QTest::newRow("specializations") << Make<TfCadastrarEspecializacao>();
        QTest::newRow("plans") << Make<TfCadastrarConvenio>();
        QTest::newRow("specialties") << Make<TfCadastrarEspecialidade>();
        QTest::newRow("exams") << Make<TfCadastrarExame>();
        QTest::newRow("medication groups") << Make<TfCadastrarGrupoMedicamento>();
        QTest::newRow("medications") << Make<TfCadastrarMedicamento>();
        QTest::newRow("places") << Make<TfCadastrarLocal>();
        QTest::newRow("certificate templates") << Make<TfCadastrarModeloAtestado>();
        QTest::newRow("users") << Make<TfCadastrarUsuario>();
    }

    void everyColumnOfEveryRegister()
    {
        QFETCH(RegisterFactory, create);
        TempDatabase db;
        Seed();
        RecordingMessages messages;
        std::unique_ptr<TfzRegistro> w(create());
        QVERIFY(ShowActive(*w));
        TbzDBGrid* grid = w->grid();
        // Columns without a field, columns tagged -1, and long text, binary or boolean columns are
        // skipped; SampleFor has no sample for the last three.
        for (int column = 0; column < grid->model()->columnCount(); ++column) {
            const FieldDef* field = grid->fieldAt(column);
            if (!field || grid->fieldTag(column) == -1 || field->type == FieldType::LongText
                || field->type == FieldType::Binary || field->type == FieldType::Boolean)
                continue;
            // F7 before each column lists the rows again, so the previous column's filter does not
            // narrow the next search.
            QTest::keyClick(w.get(), Qt::Key_F7);
            w->ChooseSearchColumn(column);
            Search(*w, SampleFor(field->type));
            // On failure, the message names the field and joins every recorded text, so one run
            // shows which column produced an engine text.
            QVERIFY2(!RawEngineText(messages.texts), qPrintable(field->name + ": " + messages.texts.join(" | ")));
            // The dataset must still be open after every search, so a failed query must not leave
            // the register with no rows source.
            QVERIFY2(w->DataSet->isOpen(), qPrintable(field->name));
            // The label above the search box must name the chosen column exactly as the grid's
            // header does.
            QCOMPARE(w->searchColumnLabel()->text(), grid->model()->headerData(column, Qt::Horizontal).toString());
        }
        w->close();
    }

    // On the patient register: "Nome" (text) and "Nascimento" (date).
    void hostileSearchText_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        const QString invalid = QStringLiteral("Argumento inválido!");
        QTest::newRow("emoji") << "NOME" << QString::fromUtf8("😀") << EncodingMessage.arg(QString::fromUtf8("😀"), "1F600");
        QTest::newRow("omega") << "NOME" << QString::fromUtf8("Ω") << EncodingMessage.arg(QString::fromUtf8("Ω"), "03A9");
        QTest::newRow("operator and omega") << "NOME" << QString::fromUtf8(">Ω")
                                            << EncodingMessage.arg(QString::fromUtf8("Ω"), "03A9");
        // The NUL comes last, after the "=" operator. Search falls back to setText when the typed
        // keys lose it.
        QTest::newRow("NUL") << "NOME" << QString("=a") + QChar(0) << invalid;
        QTest::newRow("line break") << "NOME" << "a\nb" << invalid;
        QTest::newRow("C1 control") << "NOME" << QString("a") + QChar(0x85) + "b" << EncodingMessage.arg(QString(QChar(0x85)), "0085");
        QTest::newRow("negative year") << "DT_NASCIMENTO" << "25/03/-1980" << invalid;
        QTest::newRow("year zero") << "DT_NASCIMENTO" << "25/03/0000" << invalid;
        QTest::newRow("five-digit year") << "DT_NASCIMENTO" << "25/03/19800" << invalid;
        QTest::newRow("date and text") << "DT_NASCIMENTO" << "25/03/1980 or 1=1" << invalid;
        QTest::newRow("apostrophe in a date") << "DT_NASCIMENTO" << "25/03/1980'" << invalid;
        // An empty message means no message is expected at all: the apostrophes are searched as
        // plain name text.
        QTest::newRow("apostrophes in a name") << "NOME" << "'; drop table PACIENTE; --" << "";
        // 61 characters, one more than the test expects the column to hold, are refused with the
        // field's own message instead of an engine error.
        QTest::newRow("a name longer than its column") << "NOME" << QString(61, 'x')
                                                       << "O campo \"Nome\" não contém valor válido!";
        // 9223372036854775808 is 2^63, one past the largest signed 64-bit integer.
        QTest::newRow("a key beyond any number") << "ID_PACIENTE" << "9223372036854775808"
                                                 << "O campo \"ID Paciente\" não contém valor válido!";
        // The CPF typed with its dots and dash must still find the one seeded patient; the later
        // rowCount check proves it.
        QTest::newRow("CPF as the grid shows it") << "CPF" << "529.982.247-25" << "";
    }

    void hostileSearchText()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        TempDatabase db;
        Seed();
        RecordingMessages messages;
        TfCadastrarPaciente w;
        QVERIFY(ShowActive(w));
        const int column = w.grid()->columnOfField(field);
        QVERIFY(column >= 0);
        w.ChooseSearchColumn(column);
        // The query text is kept so a refused search can be shown never to have replaced it.
        const QString sqlBefore = w.DataSet->sql();

        Search(w, text);
        QTest::keyClick(w.searchBox(), Qt::Key_Tab);   // leaving the box does not repeat the message
        // Exactly one message, or none; a second copy caused by leaving the box would make the
        // lists differ.
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty())
            QCOMPARE(w.DataSet->sql(), sqlBefore);
        else if (field == "CPF")
            QCOMPARE(w.grid()->model()->rowCount(), 1);
        // Whatever was typed, the table still holds only the seeded patient.
        QCOMPARE(Value("select count(*) from PACIENTE"), QString("1"));

        // The window goes on: the refresh lists the patient again, and a fair search finds her.
        QTest::keyClick(&w, Qt::Key_F7);
        QCOMPARE(w.grid()->model()->rowCount(), 1);
        w.ChooseSearchColumn(w.grid()->columnOfField("NOME"));
        Search(w, "Lima");
        QCOMPARE(w.grid()->model()->rowCount(), 1);
        w.close();
    }

    // Both names hold one character that the encoding check refuses.
    void hostileNameOnSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("omega") << QString::fromUtf8("Ωmega") << EncodingMessage.arg(QString::fromUtf8("Ω"), "03A9");
        QTest::newRow("C1 control") << QString("Ana") + QChar(0x9F) << EncodingMessage.arg(QString(QChar(0x9F)), "009F");
    }

    void hostileNameOnSave()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        TempDatabase db;
        RecordingMessages messages;
        TfCadastrarPaciente w;
        QVERIFY(ShowActive(w));
        // F2 opens an include and F5 saves.
        QTest::keyClick(&w, Qt::Key_F2);
        w.nameEdit()->setText(name);
        QTest::keyClick(&w, Qt::Key_F5);
        QCOMPARE(messages.texts, QStringList{message});
        // The refused save wrote no row.
        QCOMPARE(Value("select count(*) from PACIENTE"), QString("0"));

        // What was typed stays to be mended, and the mended name is saved.
        QCOMPARE(w.nameEdit()->text(), name);
        w.nameEdit()->setText("Ana Lima");
        QTest::keyClick(&w, Qt::Key_F5);
        // The list still holds only the first message, because it was never cleared, so the mended
        // save added none.
        QCOMPARE(messages.texts, QStringList{message});
        QCOMPARE(Value("select NOME from PACIENTE"), QString("Ana Lima"));
        w.close();
    }
};

QUELVO_TEST(HostileInputTest)
#include "hostileinput_test.moc"
