// The report-parameter windows on a real database: the agenda listings with
// their key, period and messages, the receipt window and the receipt list.
#include "core/appglobals.h"
#include "core/formats.h"
#include "core/inifile.h"
#include "documents/defaultreports.h"
#include "documents/reportmodules.h"
#include "documents/tfemitirrecibo.h"
#include "documents/tfreports.h"
#include "documents/tfrptemitirrecibo.h"
#include "documents/tfrptpacienteagenda.h"
#include "documents/tfrptprofissionalagenda.h"
#include "forms/tbzdbgrid.h"
#include "readback.h"
#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

namespace {

// Two professionals and two patients; March 2024 has three appointments,
// 31/12/2024 18:00 one more, and today one at 08:00 (for the default period).
void Seed()
{
    // The appointment at 08:00 today falls inside the window's default period, whatever day the
    // test runs.
    const QString today = QDate::currentDate().toString("yyyy-MM-dd");
    // Doubled quotes put the apostrophes into the names; appointment 2 stores a fee of 0, which
    // the receipt test uses for its "no fee" case.
    Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, CPF, ID_LOCAL) values (1, 'Dra. Inês D''Ávila', "
             "'12345678909', 1)",
             "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (2, 'Dr. Caio Prado', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, CPF, ID_CONVENIO) values (1, 'João Conceição', "
             "'98765432100', 1)",
             "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Márcia O''Neil', 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (1, '2024-03-05 09:00', '2024-03-05 09:30', "
             "'Consulta', 'Consulta/Realizada', 'Realizada', 1200.50, 1, 1, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (2, '2024-03-06 10:00', '2024-03-06 10:30', "
             "'Retorno', 'Retorno/Pendente', 'Pendente', 0, 1, 2, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (3, '2024-03-07 11:00', '2024-03-07 11:30', "
             "'Consulta', 'Consulta/Pendente', 'Pendente', 90, 2, 2, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (4, '2024-12-31 18:00', '2024-12-31 18:30', "
             "'Consulta', 'Consulta/Pendente', 'Pendente', 150, 1, 1, 1)",
             "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, CONTEXTO, SITUACAO, VR_CONSULTA, "
             "ID_PROFISSIONAL, ID_PACIENTE, ID_CONVENIO) values (5, '" + today + " 08:00', '" + today
                 + " 08:30', 'Consulta', 'Consulta/Pendente', 'Pendente', 100, 2, 1, 1)"});
}

// Shared by every test through the hooks installed in initTestCase; init resets it before each
// test.
struct OutputLog {
    int previews = 0;
    int printed = 0;
    QStringList opened;
};

// Finds the button by object name; a missing button fails with its name, and QVERIFY2 then returns
// from Click only.
void Click(QWidget* window, const char* button)
{
    auto* target = window->findChild<QPushButton*>(button);
    QVERIFY2(target, button);
    QTest::mouseClick(target, Qt::LeftButton);
}

} // namespace

// One temporary database and one set of report modules serve every test; output hooks are
// installed once on the modules' binding, so the windows' previews, prints and opened files are
// seen through m_log.
class ReportWindowsTest : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<TempDatabase> m_db;
    std::unique_ptr<ReportModules> m_modules;
    OutputLog m_log;

private slots:
    // The database comes first, then the reports and seed rows, and only then the modules;
    // askExportFile returns the proposed path unchanged, as if the dialog were accepted.
    void initTestCase()
    {
        m_db = std::make_unique<TempDatabase>();
        QCOMPARE(InstallDefaultReports(ReportsFolder).size(), DefaultReportNames().size());
        Seed();
        m_modules = std::make_unique<ReportModules>();
        ReportOutputHooks hooks;
        // Counts previews only; the prepared report and quick-export callback are ignored.
        hooks.preview = [this](const PreparedReport&, PreviewButtons, const std::function<void()>&) { ++m_log.previews; };
        // Adds the copy count rather than 1, so two copies from one click count as 2.
        hooks.print = [this](const PreparedReport&, int copies, bool) { m_log.printed += copies; };
        hooks.askExportFile = [](ExportFormat, const QString& proposed) { return proposed; };
        // Records opened files; listings expects exactly the exported PDF here.
        hooks.openFile = [this](const QString& file) { m_log.opened << file; };
        m_modules->binding().setOutputHooks(hooks);
    }

    // Modules are released before the database they were created on.
    void cleanupTestCase()
    {
        m_modules.reset();
        m_db.reset();
    }

    void init()
    {
        // Clears the counters and empties the work folder, so each test row sees only the files
        // and calls it produced.
        m_log = OutputLog();
        QDir work(WorkFolder);
        for (const QString& file : work.entryList(QDir::Files))
            work.remove(file);
    }

    // Key, period and format as typed; what comes out: a file and the words
    // it holds, a preview, or the one message that says why nothing did.
    void listings_data()
    {
        // Rows pick the patient or professional window, type a key and period, and expect either
        // one PDF with given words or exactly one message.
        QTest::addColumn<bool>("byPatient");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("file");       // written into the work folder; empty: none
        QTest::addColumn<QStringList>("words");  // in the file
        QTest::addColumn<QStringList>("absent"); // not in the file
        QTest::addColumn<QString>("message");

        // April 2024 has no seeded appointment, so both windows must refuse with this message and
        // write nothing.
        const QString noAppointments = "Não há agendamentos no período de 01/04/2024 a 30/04/2024!";
        QTest::newRow("every professional")
            << false << "" << "01/03/2024" << "31/03/2024" << "Profissional_Agenda01-03-2024_31-03-2024.pdf"
            << QStringList{"Lista Profissional / Agenda - Período: 01/03/2024 a 31/03/2024", "Dra. Inês D'Ávila",
                           "Dr. Caio Prado", "05/03/2024 09:00"}
            << QStringList() << QString();
        // Key 1 keeps Dra. Inês' two March appointments (with João and Márcia) and leaves out Dr.
        // Caio's.
        QTest::newRow("one professional")
            << false << "1" << "01/03/2024" << "31/03/2024" << "Profissional_Agenda01-03-2024_31-03-2024.pdf"
            << QStringList{"Dra. Inês D'Ávila", "Márcia O'Neil"} << QStringList{"Dr. Caio Prado"} << QString();
        QTest::newRow("every patient")
            << true << "" << "01/03/2024" << "31/03/2024" << "Paciente_Agenda01-03-2024_31-03-2024.pdf"
            << QStringList{"Lista Paciente / Agenda - Período: 01/03/2024 a 31/03/2024", "João Conceição",
                           "Márcia O'Neil"}
            << QStringList() << QString();
        QTest::newRow("one patient")
            << true << "1" << "01/03/2024" << "31/03/2024" << "Paciente_Agenda01-03-2024_31-03-2024.pdf"
            << QStringList{"João Conceição"} << QStringList{"Márcia O'Neil"} << QString();
        // Both empty-period rows expect the same text, since the period alone is formatted into
        // it.
        QTest::newRow("professional, empty period") << false << "" << "01/04/2024" << "30/04/2024" << ""
                                                    << QStringList() << QStringList() << noAppointments;
        QTest::newRow("patient, empty period") << true << "" << "01/04/2024" << "30/04/2024" << ""
                                               << QStringList() << QStringList() << noAppointments;
        // 31/02/2024 is not a calendar date, so the start field itself is rejected before any
        // query.
        QTest::newRow("date that is not a date") << false << "" << "31/02/2024" << "31/03/2024" << ""
                                                 << QStringList() << QStringList()
                                                 << "O campo \"Data Inicial\" não contém valor válido!";
        QTest::newRow("unknown professional") << false << "99" << "01/03/2024" << "31/03/2024" << ""
                                              << QStringList() << QStringList()
                                              << "Profissional \"99\" não registrado!";
        QTest::newRow("unknown patient") << true << "99" << "01/03/2024" << "31/03/2024" << "" << QStringList()
                                         << QStringList() << "Paciente \"99\" não registrado!";
    }

    void listings()
    {
        QFETCH(bool, byPatient);
        QFETCH(QString, key);
        QFETCH(QString, file);
        QFETCH(QString, message);
        RecordingMessages messages;
        std::unique_ptr<TfRptAgendaListing> window;
        if (byPatient)
            window = std::make_unique<TfRptPacienteAgenda>();
        else
            window = std::make_unique<TfRptProfissionalAgenda>();
        // The key field must hold focus as soon as the window is shown.
        QVERIFY(ShowActive(*window));
        QCOMPARE(window->focusWidget(), window->edId());
        window->edId()->setText(key);
        // Chooses PDF output, so a click writes and opens a file instead of previewing.
        QTest::mouseClick(window->formatChoice("pdf"), Qt::LeftButton);
        QFETCH(QString, start);
        QFETCH(QString, end);
        window->edDtInicial()->setText(start);
        window->edDtFinal()->setText(end);
        Click(window.get(), "btnVisualizar");

        // Either no message or exactly the expected one, never both a file and a message.
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        const QStringList written = QDir(WorkFolder).entryList(QDir::Files);
        QCOMPARE(written, file.isEmpty() ? QStringList() : QStringList{file});
        // The opened path is the file in the work folder, so the export went through the openFile
        // hook once.
        QCOMPARE(m_log.opened, file.isEmpty() ? QStringList() : QStringList{WorkFolder + file});
        if (file.isEmpty())
            return;
        // After a successful run the name field shows the looked-up name for the key, and stays
        // empty when no key was given.
        QCOMPARE(window->edNome()->text(), key.isEmpty() ? QString() : byPatient ? "João Conceição" : "Dra. Inês D'Ávila");
        const QString text = PdfText(WorkFolder + file).simplified();
        QFETCH(QStringList, words);
        QFETCH(QStringList, absent);
        for (const QString& word : words)
            QVERIFY2(text.contains(word), qPrintable(word + " in: " + text));
        for (const QString& word : absent)
            QVERIFY2(!text.contains(word), qPrintable(word));
    }

    // Cleared dates fall back to 1 January .. end of this month; the window is
    // the tab the main window gets, and printing passes the copies.
    void defaultPeriodAndPrinting()
    {
        RecordingMessages messages;
        // Checks the window's title, help context and object name, then its default period,
        // preview and printing.
        TfRptProfissionalAgenda window;
        QCOMPARE(window.windowTitle(), QString("Lista Profissional / Agenda"));
        QCOMPARE(window.HelpContext, 281);
        QCOMPARE(window.objectName(), QString("fRptProfissionalAgenda"));
        QVERIFY(ShowActive(window));
        const QDate today = QDate::currentDate();
        const QString first = DateText(QDate(today.year(), 1, 1));
        // The default end is the last day of the current month, via daysInMonth().
        const QString last = DateText(QDate(today.year(), today.month(), today.daysInMonth()));
        QCOMPARE(window.edDtInicial()->text(), first);
        QCOMPARE(window.edDtFinal()->text(), last);
        window.edDtInicial()->clear();
        window.edDtFinal()->clear();
        // With both dates cleared, the click still previews once and refills the fields with the
        // same defaults.
        Click(&window, "btnVisualizar");
        QCOMPARE(m_log.previews, 1);
        QCOMPARE(window.edDtInicial()->text(), first);
        QCOMPARE(window.edDtFinal()->text(), last);
        window.copiesField()->setValue(2);
        // The print hook receives the spin box's value, so m_log.printed becomes 2.
        Click(&window, "btnImprimir");
        QCOMPARE(m_log.printed, 2);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // Escape must close the window.
        QTest::keyClick(&window, Qt::Key_Escape);
        QVERIFY(!window.isVisible());
    }

    // The receipt states the stored fee in figures and in words; a consultation
    // without a fee, or one that is gone, gets a message instead of a receipt.
    void receipt_data()
    {
        // Each row passes a consultation with a shown fee that may differ from the stored one;
        // "valor" is what the window shows after the click.
        QTest::addColumn<QString>("idAgenda");
        QTest::addColumn<double>("shownFee");
        QTest::addColumn<QString>("valor");   // the window's "Valor" after the click
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<QString>("message");
        QTest::newRow("fee in words") << "1" << 1200.5 << "1.200,50"
                                      << QStringList{"R$ 1.200,50", "mil duzentos reais e cinquenta centavos",
                                                     "CPF 987.654.321-00", "João Conceição"}
                                      << QString();
        // The stored fee of appointment 2 is 0, so the shown 80 is replaced by 0,00 and no receipt
        // is written.
        QTest::newRow("no fee stored") << "2" << 80.0 << "0,00" << QStringList()
                                       << "A consulta \"2\" não tem valor registrado: informe e salve o valor da "
                                          "consulta antes de emitir o recibo!";
        // No appointment 77 exists, so the shown 10,00 is kept and only the message appears.
        QTest::newRow("appointment gone") << "77" << 10.0 << "10,00" << QStringList()
                                          << "Agenda \"77\" não registrada!";
    }

    void receipt()
    {
        QFETCH(QString, idAgenda);
        QFETCH(double, shownFee);
        QFETCH(QStringList, words);
        QFETCH(QString, message);
        RecordingMessages messages;
        TfRptEmitirRecibo window;
        QCOMPARE(window.windowTitle(), QString("Emitir Recibos"));
        QCOMPARE(window.HelpContext, 224);
        // Fields in order: appointment, professional id and name, patient id and name, and the
        // shown fee.
        window.Fill({idAgenda, "1", "Dra. Inês D'Ávila", "1", "João Conceição", shownFee});
        QVERIFY(ShowActive(window));
        // The fee cannot be typed, so only the stored value can reach the receipt.
        QVERIFY(window.edValor()->isReadOnly());
        QTest::mouseClick(window.formatChoice("pdf"), Qt::LeftButton);
        Click(&window, "btnVisualizar");
        QTEST(window.edValor()->text(), "valor");
        QCOMPARE(messages.texts, message.isEmpty() ? QStringList() : QStringList{message});
        // The receipt is named after the appointment id; it must exist exactly when the row
        // expects words in it.
        const QString file = WorkFolder + "Recibo_" + idAgenda + ".pdf";
        QCOMPARE(QFile::exists(file), !words.isEmpty());
        const QString text = PdfText(file).simplified();
        for (const QString& word : words)
            QVERIFY2(text.contains(word), qPrintable(word + " in: " + text));
        // The receipt text must contain no "***".
        QVERIFY(!text.contains("***"));
    }

    // The list of one professional's year: the remembered professional, the
    // last evening of the year included, the patient filter, the detail page
    // and the report command handing the chosen appointment to the receipt.
    void receiptList()
    {
        RecordingMessages messages;
        // Remembers professional 1 in the preferences, so the list opens already filtered on her.
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "1");
        QList<ReceiptConsultation> opened;
        // Replaces the receipt window's modal display with a capture of its fields; the fee is
        // turned back into a number only for the one expected text.
        TfRptEmitirRecibo::ShowModal() = [&opened](TfRptEmitirRecibo& window) {
            opened << ReceiptConsultation{window.edIdAgenda()->text(), window.edIdProfissional()->text(),
                                          window.edNoProfissional()->text(), window.edIdPaciente()->text(),
                                          window.edNoPaciente()->text(),
                                          window.edValor()->text() == "1.200,50" ? 1200.5 : 0};
        };
        TfEmitirRecibo window;
        QCOMPARE(window.windowTitle(), QString("Emitir Recibos"));
        QCOMPARE(window.HelpContext, 270);
        QVERIFY(ShowActive(window));
        QCOMPARE(window.edAno()->value(), QDate::currentDate().year());
        // Only the 2024 rows count; the appointment seeded for today would fall in the current
        // year instead.
        window.edAno()->setValue(2024);
        QCOMPARE(window.edNoProfissional()->text(), QString("Dra. Inês D'Ávila"));
        // Appointments 1, 2 and 4 belong to professional 1 in 2024; appointment 3 belongs to the
        // other professional.
        QCOMPARE(window.DataSet->rowCount(), 3);   // 1, 2 and 31/12 18:00; not the other professional's
        QCOMPARE(window.DataSet->fieldValue("ID_AGENDA").toInt(), 1);
        TbzDBGrid* grid = window.grid();
        QStringList shown;
        // Collects the names of the visible columns only, in grid order.
        for (int column = 0; column < grid->dataModel()->columnCount(); ++column)
            if (!grid->isColumnHidden(column))
                shown << grid->fieldAt(column)->name;
        QCOMPARE(shown, (QStringList{"ID_AGENDA", "HH_INICIAL", "CONTEXTO", "NO_PROFISSIONAL", "NO_PACIENTE",
                                     "NO_CONVENIO"}));

        // Typing alone does not refresh; moving focus from the patient field triggers the lookup
        // and the query.
        window.edIdPaciente()->setText("2");
        window.edIdPaciente()->setFocus();
        window.edAno()->setFocus();   // leaving the patient looks it up and refreshes
        QCOMPARE(window.edNoPaciente()->text(), QString("Márcia O'Neil"));
        QCOMPARE(window.DataSet->rowCount(), 1);
        window.edIdPaciente()->clear();
        window.edIdPaciente()->setFocus();
        window.edAno()->setFocus();
        QCOMPARE(window.DataSet->rowCount(), 3);   // no patient: every patient again

        window.edIdPaciente()->setText("1");
        window.edIdPaciente()->setFocus();
        window.edAno()->setFocus();
        // Patient 1 with professional 1 in 2024 has appointments 1 and 4.
        QCOMPARE(window.DataSet->rowCount(), 2);
        grid->setCurrentIndex(grid->model()->index(0, 0));
        // Double-clicking the first row switches to the detail page (index 1) without closing the
        // window.
        emit grid->doubleClicked(grid->currentIndex());
        QCOMPARE(window.pages()->currentIndex(), 1);
        QVERIFY(window.isVisible());
        QCOMPARE(window.detailBox("ID Agenda")->text(), QString("1"));
        QCOMPARE(window.detailBox("Data")->text(), QString("05/03/2024 09:00"));
        QCOMPARE(window.detailBox("Valor da Consulta")->text(), QString("1.200,50"));
        QCOMPARE(window.detailBox("ID Convênio Nome")->text(), QString("Particular"));

        // The report command hands the current appointment to the receipt window, captured above
        // by the replaced ShowModal.
        window.command(TfzPesquisa::Report)->trigger();
        QCOMPARE(opened.size(), 1);
        QCOMPARE(opened.first().idAgenda, QString("1"));
        QCOMPARE(opened.first().noPaciente, QString("João Conceição"));
        QCOMPARE(opened.first().noProfissional, QString("Dra. Inês D'Ávila"));
        QCOMPARE(opened.first().valor, 1200.5);
        QVERIFY2(messages.texts.isEmpty(), qPrintable(messages.texts.join('\n')));
        // Puts back a modal display of the receipt window, so later tests open it normally.
        TfRptEmitirRecibo::ShowModal() = [](TfRptEmitirRecibo& w) { w.exec(); };
    }

    // Without a remembered professional the list stays empty until one is given.
    void receiptListWaitsForProfessional()
    {
        RecordingMessages messages;
        // An empty remembered id leaves the list without a professional.
        IniWriteString(UxPreferencesPath(), "Profissional", "id_profissional", "");
        TfEmitirRecibo window;
        QVERIFY(ShowActive(window));
        // Without a professional the query is not even opened, and the report command can only
        // report that the list is empty.
        QVERIFY(!window.DataSet->isOpen());
        window.command(TfzPesquisa::Report)->trigger();
        QCOMPARE(messages.texts, QStringList{"Não há consulta na lista para emitir o recibo!"});
        window.edAno()->setValue(2024);
        // Professional 2 in 2024 has only appointment 3; the lookup on leaving the field both
        // refreshes the list and remembers the id.
        window.edIdProfissional()->setText("2");
        window.edIdProfissional()->setFocus();
        window.edAno()->setFocus();
        QCOMPARE(window.DataSet->rowCount(), 1);
        // The typed professional is written back to the preferences, so the next window starts
        // with it.
        QCOMPARE(IniReadString(UxPreferencesPath(), "Profissional", "id_profissional", ""), QString("2"));
    }
};

#include "testregistry.h"
QUELVO_TEST(ReportWindowsTest)
#include "reportwindows_test.moc"
