/*
 * Base splash screen: five centred labels in a vertical layout, styled through object-name
 * stylesheet rules, with setters and getters that only pass text to and from the labels. The
 * constructor sizes the window and centres it on the primary screen before it is shown. setAction
 * and showAndPaint force painting and process pending events, so text changes appear while
 * start-up code keeps the event loop busy.
 */
#include "app/tfzsplash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// Scales the label's default point size: a factor of 2.0 turns a 9 pt font into 18 pt.
QLabel* makeLine(QWidget* parent, qreal pointSizeFactor, bool bold)
{
    auto* label = new QLabel(parent);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    QFont font = label->font();
    font.setPointSizeF(font.pointSizeF() * pointSizeFactor);
    font.setBold(bold);
    label->setFont(font);
    return label;
}

} // namespace

TfzSplash::TfzSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("TfzSplash"));
    setFixedSize(400, 300);
    // Without WA_StyledBackground a plain QWidget does not paint the stylesheet's background and
    // border for #TfzSplash.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral(
        "#TfzSplash { background: #f4f4f4; border: 1px solid #585858; }"
        "#title { background: #585858; color: white; padding: 18px; }"
        "#action { color: #404040; }"));

    m_title = makeLine(this, 2.0, true);
    m_title->setObjectName(QStringLiteral("title"));
    m_version = makeLine(this, 1.1, true);
    m_copyright = makeLine(this, 1.0, false);
    m_comments = makeLine(this, 1.0, false);
    m_action = makeLine(this, 1.0, false);
    m_action->setObjectName(QStringLiteral("action"));
    m_action->setText(QStringLiteral("Carregando o aplicativo. Aguarde..."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 16);
    layout->setSpacing(8);
    layout->addWidget(m_title);
    // The two equal stretches keep the title at the top, the action line at the bottom and the
    // three information lines centred between them.
    layout->addStretch(1);
    layout->addWidget(m_version);
    layout->addWidget(m_copyright);
    layout->addWidget(m_comments);
    layout->addStretch(1);
    layout->addWidget(m_action);

    centreOnScreen();
}

void TfzSplash::centreOnScreen()
{
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Uses the fixed 400 × 300 size set earlier; with no primary screen the window keeps its
        // default position.
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TfzSplash::setTitle(const QString& text) { m_title->setText(text); }
void TfzSplash::setVersionLine(const QString& text) { m_version->setText(text); }
void TfzSplash::setCopyrightLine(const QString& text) { m_copyright->setText(text); }
void TfzSplash::setCommentsLine(const QString& text) { m_comments->setText(text); }

void TfzSplash::setAction(const QString& text)
{
    m_action->setText(text);
    // repaint is skipped while the window is hidden, but processEvents runs either way.
    if (isVisible())
        repaint();
    QCoreApplication::processEvents();
}

QString TfzSplash::title() const { return m_title->text(); }
QString TfzSplash::versionLine() const { return m_version->text(); }
QString TfzSplash::copyrightLine() const { return m_copyright->text(); }
QString TfzSplash::commentsLine() const { return m_comments->text(); }
QString TfzSplash::action() const { return m_action->text(); }

void TfzSplash::showAndPaint()
{
    show();
    raise();
    repaint();
    QCoreApplication::processEvents();
}
