/*
 * Writes a prepared report to a PDF through a save file, so the target is replaced only when
 * rendering produced pages and the commit succeeds. Each failure sets the error text and returns
 * false.
 */
#include "reports/reportexport.h"

#include "reports/exportfile.h"
#include "reports/reportrenderer.h"

#include <QPdfWriter>
#include <QSaveFile>

bool ExportPdf(const PreparedReport& report, const QString& fileName, QString* error)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = CannotWriteText(fileName, file.errorString());
        return false;
    }
    bool painted = false;
    {
        // Qt embeds the fonts it draws with (as subsets) into the PDF.
        QPdfWriter writer(&file);
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Quelvo 2016"));
        painted = RenderPreparedReport(writer, report);
    }
    if (!painted) {
        // Cancelling discards the temporary output, leaving any existing file as it was.
        file.cancelWriting();
        *error = CannotWriteText(fileName, QStringLiteral("o relatório não tem páginas"));
        return false;
    }
    if (!file.commit()) {
        *error = CannotWriteText(fileName, file.errorString());
        return false;
    }
    return true;
}
