/*
 * Builds the borderless about box: three centred, word-wrapped labels stacked under a band that
 * paintEvent draws, along with the product name and year, instead of using widgets. The
 * constructor fills the labels from ProductInfo once, so later changes to it do not reach them.
 * BandHeight ties painting and layout together: the layout's top margin starts the labels 24
 * pixels below the band. A left-button release anywhere closes the window.
 */
#include "app/tfsobre.h"

#include "core/productinfo.h"

#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Height in pixels of the painted band; the layout's top margin adds 24 to it so the labels never
// overlap the band.
constexpr int BandHeight = 110;

// Makes one dark, centred, word-wrapped label owned by parent; the object name lets the label be
// looked up by name.
QLabel* Line(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignHCenter);
    label->setStyleSheet(QStringLiteral("color: #202020;"));
    return label;
}

} // namespace

QString TfSobre::VersionLine()
{
    // Joins file version, product version and release date with fixed separators; an empty field
    // still leaves its separator, so the line is never empty.
    return QStringLiteral("Versão ") + ProductInfo.FileVersion + QStringLiteral(" - Referência ")
           + ProductInfo.ProductVersion + QStringLiteral(" - ") + ProductInfo.ReleaseDate;
}

TfSobre::TfSobre(QWidget* parent) : TfzForm(QStringLiteral("fSobre"), parent)
{
    setWindowTitle(QStringLiteral("Sobre"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    setFixedSize(400, 300);
    MainFormCenter = true;
    auto* layout = new QVBoxLayout(this);
    // Top margin is BandHeight + 24, that is 134 px, so the first label begins below the painted
    // band.
    layout->setContentsMargins(20, BandHeight + 24, 20, 20);
    layout->setSpacing(10);
    lblVersao = Line("lblVersao", VersionLine(), this);
    lblCopyright = Line("lblCopyright", ProductInfo.LegalCopyright, this);
    lblComentarios = Line("lblComentarios", ProductInfo.Comments, this);
    layout->addWidget(lblVersao);
    layout->addWidget(lblCopyright);
    layout->addWidget(lblComentarios);
    layout->addStretch(1);
}

void TfSobre::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // The gradient runs along the x axis from the left edge to white at the right, fading the band
    // into the white body.
    QLinearGradient band(0, 0, width(), 0);
    band.setColorAt(0, QColor(0x4B, 0x00, 0x82));
    band.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, width(), BandHeight), band);
    QFont font = painter.font();
    font.setBold(true);
    font.setPointSizeF(28);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    const QString name = QStringLiteral("Quelvo");
    const QString year = QStringLiteral(" 2016");
    // Centres the text roughly in the band: with an ascent of 40 px the baseline is 55 + 20 - 4 =
    // 71.
    const int baseline = BandHeight / 2 + metrics.ascent() / 2 - 4;
    painter.setPen(Qt::white);
    painter.drawText(24, baseline, name);
    painter.setPen(QColor(0xFF, 0xE4, 0xB5));
    // The year starts at the name's advance width, so the two read as one line in two colours.
    painter.drawText(24 + metrics.horizontalAdvance(name), baseline, year);
    painter.setPen(QColor(0xC0, 0xC0, 0xC0));
    // adjusted(0, 0, -1, -1) keeps the right and bottom border lines inside the widget, since a
    // drawn rectangle covers one pixel more than its size.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TfSobre::mouseReleaseEvent(QMouseEvent* event)
{
    // Only a left-button release closes the window; other buttons are ignored.
    if (event->button() == Qt::LeftButton)
        close();
}
