// The editors open centred on the program's main window, wherever it stands
// and whatever the "Window Position" preference says.
#include "agenda/tfeditaragenda.h"
#include "agenda/tfeditarencaixe.h"
#include "agenda/tfparametrizarprofissional.h"
#include "agenda/tfrealizarconsulta.h"

#include "recordingmessages.h"
#include "tempdatabase.h"
#include "testregistry.h"

#include <QMainWindow>
#include <QScreen>
#include <QTest>
#include <memory>

namespace {

// Maps a row name to a new editor that the caller owns. Any other name, including "consultation
// record", gives TfRealizarConsulta.
TfzForm* MakeEditor(const QString& kind)
{
    if (kind == u"appointment")
        return new TfEditarAgenda;
    if (kind == u"fit-in")
        return new TfEditarEncaixe;
    if (kind == u"working hours")
        return new TfParametrizarProfissional;
    return new TfRealizarConsulta;
}

} // namespace

class EditorPlacementTest : public QObject {
    Q_OBJECT
private slots:
    void editorsOpenCentred_data();
    void editorsOpenCentred();
};

void EditorPlacementTest::editorsOpenCentred_data()
{
    QTest::addColumn<QString>("kind");
    for (const char* kind : {"appointment", "fit-in", "working hours", "consultation record"})
        QTest::newRow(kind) << QString(kind);
}

void EditorPlacementTest::editorsOpenCentred()
{
    QFETCH(QString, kind);
    TempDatabase db;
    RecordingMessages messages;
    QMainWindow main;
    // Off the screen's centre, and large enough for every editor to fit on it.
    const QRect screen = main.screen()->availableGeometry();
    // Only the top-left corner moves, by 40 and 30. The main window's centre therefore sits 20,15
    // pixels off the screen's centre, so an editor centred on the screen would fail.
    main.setGeometry(screen.adjusted(40, 30, 0, 0));
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));

    std::unique_ptr<TfzForm> editor(MakeEditor(kind));
    editor->show();
    QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
    const QPoint offset = editor->frameGeometry().center() - main.frameGeometry().center();
    // A Manhattan distance of up to 4 pixels is allowed for rounding between the frame centres.
    QVERIFY2(offset.manhattanLength() <= 4, qPrintable(QString("%1,%2").arg(offset.x()).arg(offset.y())));
    editor->close();
}

QUELVO_TEST(EditorPlacementTest)
#include "editorplacement_test.moc"
