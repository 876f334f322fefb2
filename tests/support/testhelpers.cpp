#include "testhelpers.h"

#include "data/tfdac.h"

#include <QTest>
#include <QWidget>

bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    return QTest::qWaitForWindowActive(&window);
}

QString Value(const QString& sql)
{
    TfDAC module;
    return module.ComandoSelect(sql, "Default");
}

void Execute(const QStringList& statements)
{
    TfDAC module;
    for (const QString& sql : statements)
        module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
}
