// The output-choice window and the preview's button set.
#include "reports/reportpreviewdialog.h"
#include "documents/tfzrptform.h"

#include <QAction>
#include <QCheckBox>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

class TfzRptFormTest : public QObject {
    Q_OBJECT
private slots:
    // The defaults are: preview ("frx") chosen, xls and rtf hidden, the dialog box disabled while
    // preview is chosen, and copies starting at 1 with a maximum of 100000.
    void startsOnPreview()
    {
        TfzRptForm form;
        QCOMPARE(form.windowTitle(), QString("Impressão / Visualização"));
        QVERIFY(form.formatChoice("frx")->isChecked());
        QCOMPARE(form.formatChoice("frx")->text(), QString("Visualizar na tela"));
        QVERIFY(form.formatChoice("xls")->isHidden());
        QVERIFY(form.formatChoice("rtf")->isHidden());
        QVERIFY(!form.formatChoice("pdf")->isHidden());
        QCOMPARE(form.dialogCheck()->text(), QString("Exibir tela de diálogo"));
        QVERIFY(!form.dialogCheck()->isEnabled());
        QCOMPARE(form.copiesField()->value(), 1);
        QCOMPARE(form.copiesField()->maximum(), 100000);
    }

    void choicesSetFormatAndDialog_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("dialogEnabled");
        QTest::newRow("pdf") << "pdf" << true;
        QTest::newRow("html") << "html" << true;
        QTest::newRow("frx") << "frx" << false;
    }

    void choicesSetFormatAndDialog()
    {
        QFETCH(QString, choice);
        QFETCH(bool, dialogEnabled);
        TfzRptForm form;
        form.show();
        // Choosing pdf and ticking the box first leaves the box checked and enabled, so the checks
        // that follow see only what the chosen click did.
        QTest::mouseClick(form.formatChoice("pdf"), Qt::LeftButton);
        form.dialogCheck()->setChecked(true);
        QTest::mouseClick(form.formatChoice(choice), Qt::LeftButton);
        // Any choice clears the box; only the preview disables it.
        QVERIFY(!form.dialogCheck()->isChecked());
        QCOMPARE(form.dialogCheck()->isEnabled(), dialogEnabled);
        if (dialogEnabled)
            form.dialogCheck()->setChecked(true);

        // The preview button reports the chosen format. The print button always reports "prn" and
        // carries the copies, while dialogar keeps the box's state in both cases.
        form.btnVisualizarClick();
        QCOMPARE(form.formato(), choice);
        QCOMPARE(form.dialogar(), dialogEnabled);
        form.copiesField()->setValue(3);
        form.btnImprimirClick();
        QCOMPARE(form.formato(), QString("prn"));
        QCOMPARE(form.dialogar(), dialogEnabled);
        QCOMPARE(form.copias(), 3);
    }

    void previewOffersExactlyItsButtons_data()
    {
        QTest::addColumn<int>("buttons");
        QTest::addColumn<QStringList>("actions");
        const QStringList base{"acImprimir", "acZoom", "acConfigurarPagina", "acPrimeira", "acAnterior", "acPagina",
                               "acProxima", "acUltima"};
        const PreviewButtons standard =
            PreviewButton::Print | PreviewButton::Zoom | PreviewButton::PageSetup | PreviewButton::PageNavigator;
        // QuickExport adds only acExportar to the standard set of actions.
        QTest::newRow("standard") << int(standard) << base;
        QTest::newRow("with quick export") << int(standard | PreviewButton::QuickExport)
                                           << base + QStringList{"acExportar"};
    }

    void previewOffersExactlyItsButtons()
    {
        QFETCH(int, buttons);
        QFETCH(QStringList, actions);
        PreparedReport report;
        report.pages.resize(3);
        ReportPreviewDialog dialog(report, PreviewButtons::fromInt(buttons));
        QStringList found;
        // Unnamed actions are ignored and both lists are sorted, so only the set of named actions
        // is compared.
        for (QAction* action : dialog.findChildren<QAction*>()) {
            if (!action->objectName().isEmpty())
                found.append(action->objectName());
        }
        found.sort();
        actions.sort();
        QCOMPARE(found, actions);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        // A page past the end lands on the last one: with three pages, that is index 2.
        dialog.showPage(5);
        QCOMPARE(dialog.currentPage(), 2);
    }
};

#include "testregistry.h"
QUELVO_TEST(TfzRptFormTest)
#include "tfzrptform_test.moc"
