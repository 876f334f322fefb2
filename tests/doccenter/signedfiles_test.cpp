// Signed documents in the document center: shown apart from the others, sent
// like any file, and an empty message gets a text on how to validate them.
#include "doccenterfixture.h"
#include "doccenter/signeddocumentnote.h"
#include "testregistry.h"

#include <QListWidget>
#include <QTest>
#include <QTextEdit>

// Drives the document center window over files written to its folders and checks that signed
// documents, those whose names contain "_assinad", are listed in bold with a tooltip and stay bold
// among the selected ones. Adding a signed file to an empty message fills it with a note that
// names only the signed files added and tells where to validate them. A message the user has typed
// is left untouched. A data-driven test checks IsSignedDocumentFile directly on file names.
class DocumentCenterSignedFilesTest : public QObject {
    Q_OBJECT
private slots:
    void markedAndExplainedInTheMessage()
    {
        DocCenterFolders folders;
        // The files must exist before the window is built, because its listing is checked right
        // after construction, sorted by name.
        for (const char* name : {"Receita_12.pdf", "Receita_12_assinada.pdf", "Atestado_3_assinado.pdf"})
            folders.write(name);
        TfzCentralDocumentos window;
        QCOMPARE(window.Documents(),
                 (QStringList{"Atestado_3_assinado.pdf", "Receita_12.pdf", "Receita_12_assinada.pdf"}));
        for (int row = 0; row < window.lstDocumentos->count(); ++row) {
            QListWidgetItem* item = window.lstDocumentos->item(row);
            const bool isSigned = item->text().contains("_assinad");
            QCOMPARE(item->font().bold(), isSigned);
            QCOMPARE(item->toolTip().contains("assinado digitalmente"), isSigned);
        }

        // An unsigned file alone leaves the message as it was.
        window.AddSelected({"Receita_12.pdf"});
        QVERIFY(window.mmMensagem->toPlainText().isEmpty());
        window.AddSelected({"Receita_12_assinada.pdf"});
        const QString text = window.mmMensagem->toPlainText();
        QVERIFY(text.contains("assinado(s) digitalmente"));
        QVERIFY(text.contains("- Receita_12_assinada.pdf"));
        // The unsigned file added just before is not named, so the note lists only signed files.
        QVERIFY(!text.contains("- Receita_12.pdf"));
        QVERIFY(text.contains("https://validar.iti.gov.br"));
        QVERIFY(window.lstSelecionados->findItems("Receita_12_assinada.pdf", Qt::MatchExactly).first()->font().bold());

        // What the user wrote is never replaced.
        window.mmMensagem->setPlainText("Segue a receita.");
        window.AddSelected({"Atestado_3_assinado.pdf"});
        QCOMPARE(window.mmMensagem->toPlainText(), QString("Segue a receita."));
    }

    void signedNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("isSigned");
        QTest::newRow("prescription") << "Receita_12_assinada.pdf" << true;
        QTest::newRow("exam request") << "Pedido_Exame_9_assinado.pdf" << true;
        // Upper case still counts as signed. With ".txt" after ".pdf" the name is not signed, so
        // the PDF extension must end the name.
        QTest::newRow("upper case") << "ATESTADO_1_ASSINADO.PDF" << true;
        QTest::newRow("unsigned") << "Receita_12.pdf" << false;
        QTest::newRow("not a PDF") << "Receita_12_assinada.pdf.txt" << false;
    }

    void signedNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, isSigned);
        QCOMPARE(IsSignedDocumentFile(name), isSigned);
    }
};

QUELVO_TEST(DocumentCenterSignedFilesTest)
#include "signedfiles_test.moc"
