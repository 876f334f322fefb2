// Every action of the main window shows a picture of the bundled icon theme,
// drawn from the program's own resources (not from the desktop's theme).
#include "app/actionicons.h"
#include "app/mainactions.h"

#include "testregistry.h"

#include <QFile>
#include <QImage>
#include <QTest>

class ActionIconsTest : public QObject {
    Q_OBJECT
private slots:
    void everyActionHasAPicture_data();
    void everyActionHasAPicture();
};

void ActionIconsTest::everyActionHasAPicture_data()
{
    QTest::addColumn<QString>("action");
    // One row per main-window action, plus three window-arrangement names.
    for (const MainActionDef& definition : MainActions())
        QTest::newRow(qPrintable(definition.name)) << definition.name;
    for (const char* arrangement : {"WindowCascade", "WindowTileHorizontal", "WindowTileVertical"})
        QTest::newRow(arrangement) << QString(arrangement);
}

void ActionIconsTest::everyActionHasAPicture()
{
    QFETCH(QString, action);
    const QIcon icon = ActionIcon(action);
    QVERIFY(!icon.isNull());
    // The icon must come from the program's resources at ":/icons/<name>.svg", not from the
    // desktop theme.
    QVERIFY(QFile::exists(":/icons/" + ActionIconName(action) + ".svg"));
    for (int size : {16, 24, 32}) {
        const QImage picture = icon.pixmap(size, size).toImage();
        QCOMPARE(picture.size(), QSize(size, size));
        int drawn = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                drawn += qAlpha(picture.pixel(x, y)) > 0 ? 1 : 0;
        // More than a tenth of the pixels must be non-transparent. At 16 px that means more than
        // 25 of 256, since 256/10 is 25 in integer division.
        QVERIFY2(drawn > size * size / 10, qPrintable(QString("%1 px at %2").arg(drawn).arg(size)));
    }
}

QUELVO_TEST(ActionIconsTest)
#include "actionicons_test.moc"
