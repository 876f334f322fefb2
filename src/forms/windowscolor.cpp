#include "forms/windowscolor.h"

#include <QApplication>
#include <QPalette>

QColor ColorFromWindowsValue(qint64 value)
{
    if (value < 0) {
        const QPalette palette = QApplication::palette();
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
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
