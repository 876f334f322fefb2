#pragma once
// The base of the list windows of saved documents (prescriptions, exam
// requests, certificates): one professional's documents of one year,
// optionally of one patient, with include (through the issuing window),
// delete and the document's report. Saved documents are never edited.
#include "registers/catalogueregister.h"

class ConsultationDocumentWindow;
class QPushButton;
class ProfessionalYearFilter;

class DocumentListRegister : public CatalogueRegister {
    Q_OBJECT
public:
    DocumentListRegister(const QString& windowName, const QString& caption, int helpContext, ::DataSet TfDAC::*query,
                         const QString& table, const QString& keyColumn, QWidget* parent = nullptr);

    ProfessionalYearFilter& filter() const { return *m_filter; }
    QPushButton* btnSalvarPdfAssinado() const { return m_saveSigned; }

    // Re-queries the list with the filter; without a professional nothing is listed.
    void RefreshList();

public slots:
    void btnIncluirClick() override;
    void btnReportClick() override;
    // The current document signed with its professional's certificate.
    void btnSalvarPdfAssinadoClick();

protected:
    virtual ConsultationDocumentWindow* NewIssuingWindow() = 0;
    // The saved document's preview.
    virtual void PrintSaved(const QString& key) = 0;
    // A read-only field of the record page.
    QLineEdit* addShownField(const QString& label, const QString& fieldName);
    // A key field of the record page with its name beside it.
    void addShownKey(const QString& label, const QString& keyField, const QString& nameField);

    void FormShow() override;
    void FormActivate() override;

private:
    QString m_keyColumn;
    QString m_table;
    QPushButton* m_saveSigned;
    ProfessionalYearFilter* m_filter;
    bool m_refreshing = false;
};
