#pragma once
// The modal preview of a prepared report, with exactly the buttons asked for.
#include "reports/preparedreport.h"
#include "reports/previewbuttons.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QPrinter;
class QScrollArea;
class QSpinBox;

class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const PreparedReport& report, PreviewButtons buttons, QWidget* parent = nullptr);
    ~ReportPreviewDialog() override;

    int currentPage() const { return m_page; }   // 0-based
    void showPage(int page);
    // Zoom as a factor of the real size; 0 fits the page's width, -1 the whole page.
    void setZoom(double zoom);

signals:
    void quickExportRequested();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void print();
    void pageSetup();
    void refresh();

    const PreparedReport& m_report;
    std::unique_ptr<QPrinter> m_printer;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_pageView = nullptr;
    QSpinBox* m_pageNumber = nullptr;
    QComboBox* m_zoomChoice = nullptr;
    int m_page = 0;
    double m_zoom = 1.0;
};
