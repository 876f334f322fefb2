/*
 * A modal window that shows one page of a prepared report at a time, as a pixmap inside a scroll
 * area, with a toolbar holding only the requested buttons. Navigation and zoom controls all funnel
 * into showPage or setZoom. These store m_page and m_zoom and call refresh, which repaints the
 * single visible page through RenderPreparedPage. The dialog keeps a reference to the report, so
 * the report must outlive it. Its own printer keeps page setup choices for its later prints.
 */
#include "reports/reportpreviewdialog.h"

#include <QGuiApplication>
#include <QScreen>

#include "reports/reportprinting.h"
#include "reports/reportrenderer.h"
#include "core/windowteardown.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

ReportPreviewDialog::ReportPreviewDialog(const PreparedReport& report, PreviewButtons buttons, QWidget* parent)
    : QDialog(parent), m_report(report), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution))
{
    setWindowTitle(QStringLiteral("Visualização"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    // As tall as a page allows on the screen the preview opens on, title bar included.
    QRect room(0, 0, 900, 760);
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        room = screen->availableGeometry().adjusted(0, 30, 0, 0);   // 30: a title bar
    resize(QSize(900, 760).boundedTo(room.size()));

    auto* bar = new QToolBar(this);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    if (buttons & PreviewButton::Print) {
        QAction* action = bar->addAction(QStringLiteral("Imprimir"), this, &ReportPreviewDialog::print);
        action->setObjectName(QStringLiteral("acImprimir"));
        action->setShortcut(QKeySequence::Print);
    }
    if (buttons & PreviewButton::Zoom) {
        m_zoomChoice = new QComboBox(bar);
        m_zoomChoice->setObjectName(QStringLiteral("cbZoom"));
        // Each item's data is the value setZoom takes: -1 for the whole page, 0 for the page
        // width, otherwise a factor.
        m_zoomChoice->addItem(QStringLiteral("Página inteira"), -1.0);
        m_zoomChoice->addItem(QStringLiteral("Largura da página"), 0.0);
        for (const int percent : {50, 75, 100, 150, 200})
            m_zoomChoice->addItem(QStringLiteral("%1%").arg(percent), percent / 100.0);
        // Index 4 is the 100% entry (after the two fitting entries, 50% and 75%), which matches
        // m_zoom's initial 1.0.
        m_zoomChoice->setCurrentIndex(4);
        // activated fires only on a user's choice, not when the index is set in code.
        connect(m_zoomChoice, &QComboBox::activated, this,
                [this](int index) { setZoom(m_zoomChoice->itemData(index).toDouble()); });
        bar->addWidget(m_zoomChoice)->setObjectName(QStringLiteral("acZoom"));
    }
    if (buttons & PreviewButton::PageSetup) {
        bar->addAction(QStringLiteral("Configurar página"), this, &ReportPreviewDialog::pageSetup)
            ->setObjectName(QStringLiteral("acConfigurarPagina"));
    }
    if (buttons & PreviewButton::PageNavigator) {
        // For a report without pages last is -1. The spin box range is kept at least 1 so it stays
        // valid, while the suffix reads " de 0".
        const int last = int(m_report.pages.size()) - 1;
        bar->addAction(QStringLiteral("|<"), this, [this] { showPage(0); })->setObjectName(QStringLiteral("acPrimeira"));
        // Steps past either end are clamped by showPage.
        bar->addAction(QStringLiteral("<"), this, [this] { showPage(m_page - 1); })->setObjectName(QStringLiteral("acAnterior"));
        m_pageNumber = new QSpinBox(bar);
        m_pageNumber->setRange(1, std::max(1, last + 1));
        m_pageNumber->setSuffix(QStringLiteral(" de %1").arg(last + 1));
        // Setting the box from showPage fires this again with the same page. The early return in
        // showPage ends that round trip.
        connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int value) { showPage(value - 1); });
        bar->addWidget(m_pageNumber)->setObjectName(QStringLiteral("acPagina"));
        bar->addAction(QStringLiteral(">"), this, [this] { showPage(m_page + 1); })->setObjectName(QStringLiteral("acProxima"));
        // last is captured by value because the report's pages do not change while the dialog is
        // open.
        bar->addAction(QStringLiteral(">|"), this, [this, last] { showPage(last); })->setObjectName(QStringLiteral("acUltima"));
    }
    if (buttons & PreviewButton::QuickExport) {
        // Connecting the action to a signal re-emits quickExportRequested, which the caller wires
        // to its export.
        bar->addAction(QStringLiteral("Exportar PDF"), this, &ReportPreviewDialog::quickExportRequested)
            ->setObjectName(QStringLiteral("acExportar"));
    }

    m_pageView = new QLabel;
    m_pageView->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea;
    m_scroll->setWidget(m_pageView);
    // A resizable widget lets the label fill the viewport, so its centre alignment keeps the page
    // in the middle.
    m_scroll->setWidgetResizable(true);
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Dark);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_scroll, 1);
    // Paints the first page at once. The fitting zooms read the viewport size, so resizeEvent
    // repaints them as it changes.
    refresh();
}

ReportPreviewDialog::~ReportPreviewDialog() { DisconnectChildrenFrom(this); }

void ReportPreviewDialog::showPage(int page)
{
    // Keeps page within [0, pages - 1], or at 0 when there are no pages. Example: showPage(7) on 5
    // pages shows index 4.
    const int clamped = std::clamp(page, 0, std::max(0, int(m_report.pages.size()) - 1));
    // Skips the repaint when the page is unchanged and already painted. The null-pixmap test lets
    // the very first call paint.
    if (clamped == m_page && m_pageView->pixmap().isNull() == false)
        return;
    m_page = clamped;
    if (m_pageNumber && m_pageNumber->value() != m_page + 1)
        m_pageNumber->setValue(m_page + 1);
    refresh();
}

void ReportPreviewDialog::setZoom(double zoom)
{
    m_zoom = zoom;
    refresh();
}

void ReportPreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fitting zooms (0 and -1) depend on the viewport size. Fixed factors keep their
    // image.
    if (m_zoom <= 0)
        refresh();
}

// Only the page on view is painted, so a long report costs one page of memory.
void ReportPreviewDialog::refresh()
{
    if (m_report.pages.empty()) {
        m_pageView->setText(QStringLiteral("O relatório não tem páginas."));
        return;
    }
    const PreparedPage& page = m_report.pages.at(m_page);
    const double screenDpi = screen() ? screen()->logicalDotsPerInch() : 96.0;
    // For a factor zoom the scale comes from the screen. Example: 96 dpi at 100% gives 96 / 25.4 ≈
    // 3.78 dots per mm, so an A4 width of 210 mm becomes about 794 pixels.
    double dotsPerMm = screenDpi / 25.4 * (m_zoom > 0 ? m_zoom : 1.0);
    // Leaves 16 pixels of the viewport around a fitted page.
    const QSize room = m_scroll->viewport()->size() - QSize(16, 16);
    if (m_zoom == 0.0)
        dotsPerMm = room.width() / page.size.width();
    else if (m_zoom < 0)
        dotsPerMm = std::min(room.width() / page.size.width(), room.height() / page.size.height());
    // The floor of 0.5 keeps the image from collapsing to nothing when the viewport is tiny.
    dotsPerMm = std::max(dotsPerMm, 0.5);
    // The image is painted at device pixels and tagged with the ratio, so it keeps its logical
    // size and stays sharp on high-density screens.
    const qreal ratio = devicePixelRatioF();
    QImage image((page.size * dotsPerMm * ratio).toSize(), QImage::Format_RGB32);
    // The image's resolution equals the painting scale, so fonts resolve at dotsPerMm * 25.4 dpi
    // as RenderPreparedPage requires. The factor 1000 converts millimetres to metres, and the
    // added 0.5 rounds.
    const int dotsPerMeter = int(dotsPerMm * ratio * 1000.0 + 0.5);
    image.setDotsPerMeterX(dotsPerMeter);
    image.setDotsPerMeterY(dotsPerMeter);
    image.fill(Qt::white);
    {
        // The painter lives in its own scope so it has finished before the image is converted.
        QPainter painter(&image);
        RenderPreparedPage(painter, page, dotsPerMm * ratio);
    }
    image.setDevicePixelRatio(ratio);
    m_pageView->setPixmap(QPixmap::fromImage(image));
}

void ReportPreviewDialog::print()
{
    // Uses the dialog's own printer, so choices made in page setup apply. It prints one copy,
    // after the print dialog.
    PrintPreparedReport(m_report, 1, true, m_printer.get(), this);
}

void ReportPreviewDialog::pageSetup()
{
    // Changes land in m_printer, where the next print reads them.
    QPageSetupDialog dialog(m_printer.get(), this);
    dialog.exec();
}
