/*
 * Lists the report templates built into the program's resources and copies the missing ones into a
 * reports folder. Every function that reads the resources registers them first through
 * initResources.
 */
#include "documents/defaultreports.h"

#include "core/messageservice.h"

#include <QDir>
#include <QFile>

namespace {

const QString kResourceFolder = QStringLiteral(":/reports/");

} // namespace

// The lambda initialising a function-local static runs Q_INIT_RESOURCE once per process, however
// often this is called.
static void initResources()
{
    // The templates live in a static library: register them explicitly.
    static const bool done = [] {
        Q_INIT_RESOURCE(reports);
        return true;
    }();
    Q_UNUSED(done);
}

QStringList DefaultReportNames()
{
    initResources();
    // Only plain files ending in ".fr3" are listed, sorted by name.
    return QDir(kResourceFolder).entryList({QStringLiteral("*.fr3")}, QDir::Files, QDir::Name);
}

QString DefaultReportResource(const QString& name)
{
    initResources();
    return kResourceFolder + name;
}

QStringList InstallDefaultReports(const QString& reportsFolder)
{
    QStringList copied;
    if (!QDir().mkpath(reportsFolder)) {
        ShowError(QStringLiteral("Não foi possível criar a pasta de relatórios \"%1\".").arg(reportsFolder));
        return copied;
    }
    for (const QString& name : DefaultReportNames()) {
        const QString target = QDir(reportsFolder).filePath(name);
        if (QFile::exists(target))
            continue;
        // Each template is written under ".part" and renamed only when complete, so a failed copy
        // never leaves a partial file under the final name. A leftover part is removed first
        // because QFile::copy does not overwrite.
        const QString partial = target + QStringLiteral(".part");
        QFile::remove(partial);
        if (!QFile::copy(kResourceFolder + name, partial)
            || !QFile::setPermissions(partial, QFile::ReadOwner | QFile::WriteOwner)   // the user's own, as every file
            || !QFile::rename(partial, target)) {
            QFile::remove(partial);
            ShowError(QStringLiteral("Não foi possível gravar o modelo de relatório \"%1\".").arg(target));
            // One failed template is reported and left out of the result, and the loop goes on to
            // the next.
            continue;
        }
        copied.append(name);
    }
    return copied;
}
