// The professional's A1 certificate file: chosen per professional, kept in this
// workstation's settings (never the database), shown as the register moves.
#include "core/appglobals.h"
#include "core/certificatesettings.h"
#include "core/inifile.h"
#include "data/dataset.h"
#include "registers/certificatefilebox.h"
#include "forms/tbzdbgrid.h"
#include "registers/tfcadastrarprofissional.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testhelpers.h"
#include "testregistry.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class CertificateFileTest : public QObject {
    Q_OBJECT
private slots:
    void keptPerProfessionalOnThisWorkstation()
    {
        TempDatabase db;
        RecordingMessages messages;
        Execute({"insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (7, 'Rui', 1)",
                 "insert into PROFISSIONAL (ID_PROFISSIONAL, NOME, ID_LOCAL) values (8, 'Ana', 1)"});
        const QString pfx = db.folder() + "rui.pfx";
        QFile file(pfx);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("x");
        file.close();

        TfCadastrarProfissional w;
        QVERIFY(ShowActive(w));
        CertificateFileBox* box = w.certificateBox();
        // Moves the grid's current row, as a click would.
        const auto moveTo = [&w](int id) {
            for (int row = 0; row < w.DataSet->rowCount(); ++row)
                if (w.DataSet->value(row, "ID_PROFISSIONAL").toInt() == id)
                    w.grid()->setCurrentIndex(w.grid()->model()->index(row, 1));
            return w.currentKey() == QString::number(id);
        };
        QVERIFY(moveTo(7));
        QCOMPARE(w.currentKey(), QString("7"));
        QVERIFY(box->edArquivo()->text().isEmpty());
        QVERIFY(!box->btnRemover()->isEnabled());

        QVERIFY(!box->SetFile(db.folder() + "nao-existe.pfx"));
        QVERIFY(messages.last().contains("não existe"));
        QVERIFY(box->SetFile(pfx));
        QCOMPARE(box->edArquivo()->text(), pfx);
        QVERIFY(box->btnRemover()->isEnabled());
        QCOMPARE(ProfessionalCertificateFile("7"), pfx);
        QCOMPARE(IniReadString(UxPreferencesPath(), "Certificado Digital", "Profissional_7", ""), pfx);

        // Another professional has none; back on the first, its file again.
        QVERIFY(moveTo(8));
        QVERIFY(box->edArquivo()->text().isEmpty());
        QVERIFY(moveTo(7));
        QCOMPARE(box->edArquivo()->text(), pfx);
        box->btnRemover()->click();
        QVERIFY(ProfessionalCertificateFile("7").isEmpty());
        w.close();

        // Without a saved professional there is nothing to keep it for.
        CertificateFileBox lone;
        QVERIFY(!lone.SetFile(pfx));
        QCOMPARE(messages.last(), QString("Salve o profissional antes de informar o certificado digital."));
    }
};

QUELVO_TEST(CertificateFileTest)
#include "certificatefile_test.moc"
