// The document list of the document center: the filter, opening, the trash,
// the selection buttons and dragging documents; and its place in the program.
#include "app/actionwindows.h"
#include "app/programwindows.h"
#include "doccenter/documentdrag.h"
#include "doccenter/tfcentraldocumentos.h"
#include "doccenterfixture.h"
#include "data/tfdac.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QComboBox>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QToolButton>

namespace {

// Clears the selection first, then selects exact name matches; a name that is not listed selects
// nothing.
void Select(QListWidget* list, const QStringList& names)
{
    list->clearSelection();
    for (const QString& name : names)
        for (QListWidgetItem* item : list->findItems(name, Qt::MatchExactly))
            item->setSelected(true);
}

// A drop of documents (or of anything else) on a widget, as a drag would end.
bool Drop(QWidget* target, QMimeData* data)
{
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    // A rejected enter event is how the widget refuses the data. The data is deleted here because
    // no drop event follows to use it.
    if (!enter.isAccepted()) {
        delete data;
        return false;
    }
    QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The enter and drop events do not take ownership of the mime data, so it is freed here after
    // both events are sent.
    delete data;
    return drop.isAccepted();
}

} // namespace

// init writes seven files and makes one folder in the work folder, yet the full listings below
// hold six names: ".oculto.pdf" and the folder "pasta.pdf" are never listed.
class DocumentCenterDocumentsTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_folders = std::make_unique<DocCenterFolders>();
        for (const char* name : {"receita.pdf", "Atestado.PDF", "recibo.html", "notas.txt", "planilha.docx",
                                 "relatório ção.pdf", ".oculto.pdf"})
            m_folders->write(name);
        // A folder whose name ends in ".pdf"; no expected listing includes it.
        QDir().mkpath(WorkFolder + "pasta.pdf");
    }
    void cleanup() { m_folders.reset(); }

    void openedByItsAction()
    {
        RegisterProgramWindows();
        // The program window is looked up by its action name once RegisterProgramWindows has run;
        // an empty factory would fail here.
        const ActionWindowFactory factory = ActionWindow("acCentralDocumentos");
        QVERIFY(factory);
        std::unique_ptr<QWidget> window(factory());
        auto* center = qobject_cast<TfCentralDocumentos*>(window.get());
        QVERIFY(center);
        QCOMPARE(center->windowTitle(), "Central de Documentos");
        QCOMPARE(center->HelpContext, 330);
        QCOMPARE(center->edAssunto->text(), "Quelvo 2016 - Remessa de Documentos");
        // The folder button shows the work folder that the fixture set up.
        QCOMPARE(center->btnPasta->text(), WorkFolder);
        // Unregistering frees the action for later tests that register the program windows again.
        UnregisterActionWindow("acCentralDocumentos");
        m_folders.reset();
        init();   // the program's opener was put in place: the test's again
    }

    void filter_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("listed");
        // The expected lists are in name order with case ignored, so "Atestado.PDF" comes before
        // "notas.txt".
        const QStringList every = {"Atestado.PDF", "notas.txt", "planilha.docx", "receita.pdf", "recibo.html",
                                   "relatório ção.pdf"};
        QTest::newRow("Todos") << "Todos" << every;
        QTest::newRow("todos, any case") << "tOdOs" << every;
        QTest::newRow("blank") << "  " << every;
        QTest::newRow("pdf") << "pdf" << QStringList{"Atestado.PDF", "receita.pdf", "relatório ção.pdf"};
        QTest::newRow("PDF") << "PDF" << QStringList{"Atestado.PDF", "receita.pdf", "relatório ção.pdf"};
        QTest::newRow("typed docx") << "docx" << QStringList{"planilha.docx"};
        // The extension must match in full: "DOC" matches neither "docx" nor anything else.
        QTest::newRow("DOC is not docx") << "DOC" << QStringList{};
        // A filter that holds a path matches no extension and lists nothing.
        QTest::newRow("a path is no extension") << "pdf/../../x" << QStringList{};
    }
    void filter()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, listed);
        TfzCentralDocumentos window;
        window.cbFiltro->setCurrentText("PDF");
        window.cbFiltro->setCurrentText(filter);
        QCOMPARE(window.Documents(), listed);
        window.btnAtualizar->click();
        QCOMPARE(window.cbFiltro->currentText(), "Todos");
        QCOMPARE(window.Documents().size(), 6);
    }

    void selectionButtons()
    {
        TfzCentralDocumentos window;
        QCOMPARE(window.btnSelecionarTodos->toolTip(), "Selecionar todos");
        Select(window.lstDocumentos, {"receita.pdf", "notas.txt"});
        // The select-all button's hint switches as soon as anything in the list is selected.
        QCOMPARE(window.btnSelecionarTodos->toolTip(), "Desmarcar todos");
        window.btnMover->click();
        window.btnMover->click();   // already there: not twice
        // The chosen list is kept in name order, whatever the order of selection.
        QCOMPARE(window.SelectedDocuments(), (QStringList{"notas.txt", "receita.pdf"}));
        window.btnMoverTodos->click();
        QCOMPARE(window.SelectedDocuments(), window.Documents());
        Select(window.lstSelecionados, {"notas.txt", "recibo.html"});
        // Removing takes out only the two selected names and keeps the other four in order.
        window.btnRemover->click();
        QCOMPARE(window.SelectedDocuments(),
                 (QStringList{"Atestado.PDF", "planilha.docx", "receita.pdf", "relatório ção.pdf"}));
        window.btnRemoverTodos->click();
        QVERIFY(window.SelectedDocuments().isEmpty());

        window.btnSelecionarTodos->click();   // hint "Desmarcar todos": deselects
        QVERIFY(window.lstDocumentos->selectedItems().isEmpty());
        QCOMPARE(window.btnSelecionarTodos->toolTip(), "Selecionar todos");
        window.btnSelecionarTodos->click();
        QCOMPARE(window.lstDocumentos->selectedItems().size(), 6);
        QCOMPARE(window.btnSelecionarTodos->toolTip(), "Desmarcar todos");
    }

    void dragAndDrop()
    {
        TfzCentralDocumentos window;
        Select(window.lstDocumentos, {"recibo.html", "relatório ção.pdf"});
        // What the list hands to a drag.
        std::unique_ptr<QMimeData> dragged(window.lstDocumentos->model()->mimeData(
            window.lstDocumentos->selectionModel()->selectedIndexes()));
        // The list's own drag data decodes to the two names that were selected.
        QCOMPARE(DocumentList::DocumentsIn(dragged.get()).size(), 2);
        QVERIFY(Drop(window.lstSelecionados->viewport(), DocumentList::DocumentsData({"recibo.html"})));
        // The second drop adds only "relatório ção.pdf", because "recibo.html" was added by the
        // first drop.
        QVERIFY(Drop(window.lstSelecionados->viewport(),
                     DocumentList::DocumentsData({"recibo.html", "relatório ção.pdf"})));
        QCOMPARE(window.SelectedDocuments(), (QStringList{"recibo.html", "relatório ção.pdf"}));
        auto* text = new QMimeData;
        text->setText("/etc/passwd");
        // Plain text is refused at the enter event, and the chosen list keeps its two documents.
        QVERIFY(!Drop(window.lstSelecionados->viewport(), text));
        QCOMPARE(window.SelectedDocuments().size(), 2);

        // On the trash button: asked, then the selected documents go to the trash.
        m_folders->messages.answers = {true};
        QVERIFY(Drop(window.btnLixeira, DocumentList::DocumentsData({"recibo.html"})));
        QCOMPARE(m_folders->messages.last(), "Confirma envio do(s) documento(s) selecionado(s) para a lixeira?");
        // The recorded default answer of this question is yes.
        QCOMPARE(m_folders->messages.questionDefaults, QList<bool>{true});
        // Both selected documents go to the trash, although the drop carried only "recibo.html".
        QVERIFY(QFile::exists(m_folders->trashed("recibo.html")));
        QVERIFY(QFile::exists(m_folders->trashed("relatório ção.pdf")));
        QVERIFY(!window.Documents().contains("recibo.html"));
        QVERIFY(window.SelectedDocuments().isEmpty());   // a recycled document cannot be sent
    }

    void recycleWithRightButton()
    {
        TfzCentralDocumentos window;
        window.cbFiltro->setCurrentText("pdf");
        Select(window.lstDocumentos, {"receita.pdf"});
        window.btnMover->click();
        // Two queued answers: the first right click gets No and the second gets Yes.
        m_folders->messages.answers = {false, true};
        QTest::mouseClick(window.lstDocumentos->viewport(), Qt::RightButton);
        QVERIFY(QFile::exists(WorkFolder + "receita.pdf"));   // answered No
        // Answering No keeps the file and the selection unchanged.
        QCOMPARE(window.lstDocumentos->selectedItems().size(), 1);
        QTest::mouseClick(window.lstDocumentos->viewport(), Qt::RightButton);
        QVERIFY(!QFile::exists(WorkFolder + "receita.pdf"));
        QFile trashed(m_folders->trashed("receita.pdf"));
        QVERIFY(trashed.open(QIODevice::ReadOnly));
        // The trashed file keeps the content that the fixture wrote.
        QCOMPARE(trashed.readAll(), QByteArray("conteúdo"));
        QCOMPARE(window.cbFiltro->currentText(), "pdf");   // listed again with the same filter
        QCOMPARE(window.Documents(), (QStringList{"Atestado.PDF", "relatório ção.pdf"}));
        QCOMPARE(m_folders->messages.texts.size(), 2);
        // Nothing selected: the right button asks nothing.
        QTest::mouseClick(window.lstDocumentos->viewport(), Qt::RightButton, {}, QPoint(5, 200));
        // The click lands below the listed items, so no third question is recorded.
        QCOMPARE(m_folders->messages.texts.size(), 2);
    }

    void openWithAssociatedProgram()
    {
        m_folders->write("falha.pdf");
        TfzCentralDocumentos window;
        Select(window.lstDocumentos, {"receita.pdf", "relatório ção.pdf"});
        // A double click opens every selected document in the list's order, not just the item
        // clicked.
        emit window.lstDocumentos->itemDoubleClicked(window.lstDocumentos->item(0));
        QCOMPARE(m_folders->opened, (QStringList{WorkFolder + "receita.pdf", WorkFolder + "relatório ção.pdf"}));
        QVERIFY(m_folders->messages.texts.isEmpty());
        Select(window.lstDocumentos, {"falha.pdf"});
        // The fixture's opener reports failure for any path containing "falha", which produces
        // this one error message.
        emit window.lstDocumentos->itemDoubleClicked(window.lstDocumentos->item(0));
        QCOMPARE(m_folders->messages.texts, QStringList{"Não foi possível abrir o arquivo!"});
    }

    // The files a saved document produced show what they are, read from the database;
    // drafts, listings, files of documents deleted since and the user's own files do not.
    void savedDocumentsShowWhatTheyAre()
    {
        TempDatabase db;   // the program's folders, the work folder among them, now lie in it
        // The work folder is created inside the temporary database's folders before the files
        // below are written into it.
        QDir().mkpath(WorkFolder);
        TfDAC dac;
        // The patient's apostrophe is doubled for SQL. Appointment 40 starts at 23:30 on the 8th
        // and ends after midnight; its receipt shows the start date.
        for (const char* sql : {
                 "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (1, 'Dra. Inês Almeida', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (1, 'João D''Ávila', 1)",
                 "insert into PACIENTE (ID_PACIENTE, NOME, ID_CONVENIO) values (2, 'Márcia Conceição', 1)",
                 "insert into RECEITA (ID_RECEITA, TIPO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (12, 'Especial', "
                 "'2024-03-05', 1, 1)",
                 "insert into ATESTADO (ID_ATESTADO, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (3, '2024-03-06', 1, 2)",
                 "insert into PEDIDO_EXAME (ID_PEDIDO_EXAME, DATA, ID_PROFISSIONAL, ID_PACIENTE) values (7, "
                 "'2024-03-07', 1, 2)",
                 "insert into AGENDA (ID_AGENDA, HH_INICIAL, HH_FINAL, MOTIVO, SITUACAO, VR_CONSULTA, ID_PROFISSIONAL, "
                 "ID_PACIENTE, ID_CONVENIO) values (40, '2024-03-08 23:30', '2024-03-09 00:00', 'Consulta', "
                 "'Realizada', 150, 1, 1, 1)",
             })
            dac.ComandoExecute(QString::fromUtf8(sql), "Update");
        dac.CommitUpdateTransaction();
        // "Receita_99" has no database row. The dated prescription, the agenda listing and the
        // user's copy do not have a saved document's name. All of these get empty descriptions,
        // while the signed copy shares prescription 12's description.
        const QMap<QString, QString> expected{
            {"Receita_12.pdf", "Receita Especial nº 12 · João D'Ávila · 05/03/2024"},
            {"Receita_12_assinada.pdf", "Receita Especial nº 12 · João D'Ávila · 05/03/2024"},
            {"Atestado_3.rtf", "Atestado nº 3 · Márcia Conceição · 06/03/2024"},
            {"Pedido_Exame_7.html", "Pedido de Exame nº 7 · Márcia Conceição · 07/03/2024"},
            {"Recibo_40.pdf", "Recibo nº 40 · João D'Ávila · 08/03/2024"},
            {"Receita_99.pdf", ""},
            {"Receita_Corrente_2024-03-05_081502.pdf", ""},
            {"Profissional_Agenda.pdf", ""},
            {"Receita_12 cópia.pdf", ""},
        };
        // Each file holds only a PDF header: the descriptions come from the names and the
        // database, not from the content.
        for (const QString& name : expected.keys()) {
            QFile file(WorkFolder + name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("%PDF-1.4\n");
        }

        RegisterProgramWindows();
        // The guard runs on every exit, a failed comparison included. It puts back a describer
        // that returns nothing and unregisters the action, so later tests see neither.
        const auto restore = qScopeGuard([] {
            TfzCentralDocumentos::DescribeDocuments() = [](const QStringList&, std::unique_ptr<TfDAC>&) {
                return QHash<QString, QString>();
            };
            UnregisterActionWindow("acCentralDocumentos");
        });
        TfCentralDocumentos window;
        window.resize(1100, 600);
        window.show();
        // Waits until the window is exposed, so that the viewport width used in the column checks
        // below is the real one.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // All nine files are listed, including the ones that get no description.
        QCOMPARE(window.Documents().size(), expected.size());
        for (int row = 0; row < window.lstDocumentos->count(); ++row) {
            const QString name = window.lstDocumentos->item(row)->text();
            QCOMPARE(window.lstDocumentos->DescriptionOf(row), expected.value(name));
        }
        // The names keep a column of their own, the descriptions beside them; the signed copy keeps its mark.
        const int nameColumn = window.lstDocumentos->NameColumnWidth();
        // The name column is wider than "Pedido_Exame_7.html" but never more than half the
        // viewport's width.
        QVERIFY(nameColumn > window.lstDocumentos->fontMetrics().horizontalAdvance("Pedido_Exame_7.html"));
        QVERIFY(nameColumn <= window.lstDocumentos->viewport()->width() / 2);
        const QListWidgetItem* signedCopy = window.lstDocumentos->findItems("Receita_12_assinada.pdf", Qt::MatchExactly)
                                                .value(0);
        QVERIFY(signedCopy && signedCopy->font().bold());
        QVERIFY(signedCopy->toolTip().contains("Receita Especial nº 12"));
        QVERIFY(signedCopy->toolTip().contains("assinado digitalmente"));

        // A document deleted meanwhile loses its description at the next listing.
        dac.ComandoExecute("delete from PEDIDO_EXAME where ID_PEDIDO_EXAME = 7", "Update");
        dac.CommitUpdateTransaction();
        window.btnAtualizar->click();
        const int row = window.Documents().indexOf("Pedido_Exame_7.html");
        QVERIFY(row >= 0);
        QCOMPARE(window.lstDocumentos->DescriptionOf(row), QString());
        // No message was shown anywhere in this test.
        QVERIFY(m_folders->messages.texts.isEmpty());
    }

private:
    // Created in init and destroyed in cleanup. openedByItsAction destroys and recreates it
    // itself, which puts the test's recording opener back.
    std::unique_ptr<DocCenterFolders> m_folders;
};

QUELVO_TEST(DocumentCenterDocumentsTest)
#include "documents_test.moc"
