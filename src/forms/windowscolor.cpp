/*
 * Turns stored colour numbers into QColor, picks readable text colours, and applies field colours
 * through widget palettes. Negative numbers name system colours, read from the application
 * palette; others hold red in the low byte, then green, then blue. A process-wide flag records
 * whether a visual style is active.
 */
#include "forms/windowscolor.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

#include <cmath>

QColor ColorFromWindowsValue(qint64 value)
{
    if (value < 0) {
        const QPalette palette = QApplication::palette();
        // The low byte picks a palette role; any index not listed gives the Window colour.
        switch (value & 0xFF) {
        case 5: return palette.color(QPalette::Base);              // window
        case 8: return palette.color(QPalette::Text);              // window text
        case 13: return palette.color(QPalette::Highlight);
        case 14: return palette.color(QPalette::HighlightedText);
        case 15: return palette.color(QPalette::Button);           // button face
        case 23: return palette.color(QPalette::ToolTipText);      // info text
        case 24: return palette.color(QPalette::ToolTipBase);      // info background
        default: return palette.color(QPalette::Window);
        }
    }
    // Example: 0x8000FF gives QColor(255, 0, 128).
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

namespace {

// Perceived brightness (ITU-R BT.601 weights), 0 to 1.
double Brightness(const QColor& colour)
{
    return 0.299 * colour.redF() + 0.587 * colour.greenF() + 0.114 * colour.blueF();
}

QColor Mixed(const QColor& colour, const QColor& with, double share)
{
    return QColor::fromRgbF(float(colour.redF() * (1 - share) + with.redF() * share),
                            float(colour.greenF() * (1 - share) + with.greenF() * share),
                            float(colour.blueF() * (1 - share) + with.blueF() * share));
}

} // namespace

QColor ReadableTextOn(const QColor& background)
{
    return Brightness(background) >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
}

QColor ReadableOn(const QColor& colour, const QColor& background)
{
    // The colour is mixed toward black or white in steps of 0.1 until its brightness differs from
    // the background's by at least 0.4, or the share reaches 1. Example: a colour of brightness
    // 0.5 on white (1.0) already differs by 0.5 and is returned unchanged.
    const QColor target = Brightness(background) >= 0.5 ? QColor(Qt::black) : QColor(Qt::white);
    QColor result = colour;
    for (double share = 0.1; std::abs(Brightness(result) - Brightness(background)) < 0.4 && share < 1.0; share += 0.1)
        result = Mixed(colour, target, share);
    return result;
}

void SetFieldColors(QWidget* control, const QColor& background)
{
    // Only the Active and Inactive groups are set.
    QPalette colors;   // no roles set: the rest follows the style
    // A disabled field keeps the style's disabled look, whatever its own colour.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        colors.setColor(group, QPalette::Base, background);
        colors.setColor(group, QPalette::Text, ReadableTextOn(background));
    }
    control->setPalette(colors);
}

void ClearFieldColors(QWidget* control) { control->setPalette(QPalette()); }

namespace {
bool styleActive = false;
}

bool VisualStyleActive() { return styleActive; }

void SetVisualStyleActive(bool active) { styleActive = active; }
