#pragma once
// The report output module: one report object, four export filters and the
// one output operation every document goes through.
//
//   TfxReports reports;
//   reports.Report().LoadFromFile(ReportsFolder + "Recibo.fr3");
//   reports.Report().SetVariable("Valor", QuotedReportLiteral(ReceiptValor(150)));
//   QString written = reports.PrintPreview2("pdf", false, WorkFolder + "Recibo_12", 0);
#include "reports/previewbuttons.h"
#include "reports/reportengine.h"
#include "reports/reportexport.h"
#include "reports/reportoutputhooks.h"

#include <QObject>
#include <QString>
#include <array>

struct ExportFilter {
    ExportFormat format;
    bool showDialog = false;        // the options dialog before writing
    bool openAfterExport = false;   // open the written file with its associated program
    QString fileName;
    QString defaultPath;            // folder offered by the options dialog
};

class TfxReports : public QObject {
    Q_OBJECT
public:
    explicit TfxReports(QObject* parent = nullptr);
    ~TfxReports() override;

    ReportEngine& Report() { return m_report; }

    // Formato: "frx" (preview), "prn" (printer), "pdf", "html", "xls" or "rtf",
    // in any letter case. Returns the written files joined by ";", "frx" as
    // given for the preview, or empty (printing, unknown key, failure).
    QString PrintPreview2(const QString& Formato, bool Dialogar, const QString& Arquivo, int Copias);

    ExportFilter& Filter(ExportFormat format);
    PreviewButtons previewButtons() const { return m_previewButtons; }

    // The row (and its patient) the document shows, named in the access trail with
    // each preview, print and export; without one the trail names the template only.
    struct Subject {
        QString table;
        QString key;
        QString patientId;
    };
    void setAuditSubject(const Subject& subject) { m_subject = subject; }

    // Replaces the preview, printer, export dialog and viewer (tests).
    void setOutputHooks(ReportOutputHooks hooks) { m_hooks = std::move(hooks); }
    ReportOutputHooks& outputHooks() { return m_hooks; }

private:
    bool prepare();
    QString runExport(ExportFilter& filter);
    void previewClosed();
    void recordOutput(const QString& action, const QString& format) const;

    ReportEngine m_report;
    PreparedReport m_prepared;
    std::array<ExportFilter, 4> m_filters;
    PreviewButtons m_previewButtons;
    ReportOutputHooks m_hooks;
    Subject m_subject;
};
