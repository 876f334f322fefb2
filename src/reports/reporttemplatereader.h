#pragma once
// Reads a template file (our own XML) into a ReportTemplate.
#include "reports/reporttemplate.h"

#include <QByteArray>
#include <QString>
#include <optional>

class ReportTemplateReader {
public:
    // sourceName names the file in messages.
    std::optional<ReportTemplate> read(const QByteArray& xml, const QString& sourceName);
    std::optional<ReportTemplate> readFile(const QString& path);
    // Why the last read failed, in the words shown to the user.
    QString errorText() const { return m_error; }

private:
    QString m_error;
};
