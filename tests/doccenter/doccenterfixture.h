#pragma once
// A program folder of its own with a work folder of documents, the trash in a
// data folder of its own, and the message texts recorded.
#include "core/appglobals.h"
#include "doccenter/tfzcentraldocumentos.h"
#include "recordingmessages.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

struct DocCenterFolders {
    QTemporaryDir app;
    QTemporaryDir data;
    RecordingMessages messages;
    QStringList opened;

    DocCenterFolders()
    {
        AppFolder = app.path() + "/";
        WorkFolder = AppFolder + "Work/";
        QDir().mkpath(WorkFolder);
        qputenv("XDG_DATA_HOME", data.path().toLocal8Bit());
        TfzCentralDocumentos::OpenDocument() = [this](const QString& path) {
            opened << path;
            return !path.contains("falha");
        };
    }
    ~DocCenterFolders() { TfzCentralDocumentos::OpenDocument() = [](const QString&) { return false; }; }

    void write(const QString& name, const QByteArray& content = "conteúdo") const
    {
        QFile file(WorkFolder + name);
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
    QString trashed(const QString& name) const { return data.path() + "/Trash/files/" + name; }
};
