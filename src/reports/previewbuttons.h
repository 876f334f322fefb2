#pragma once
// The buttons a report preview may offer.
#include <QFlags>

enum class PreviewButton {
    Print = 0x01,
    Zoom = 0x02,
    PageSetup = 0x04,
    PageNavigator = 0x08,
    QuickExport = 0x10,
};
Q_DECLARE_FLAGS(PreviewButtons, PreviewButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(PreviewButtons)
