/*
 * Maps the named visual styles to palettes and switches the application between them. Named styles
 * come from a static table and always run on the Fusion style with a palette built from their nine
 * colours. The plain style uses the platform's own style and its standard palette, and that
 * style's name is captured once, before any switch. ApplyVisualStyle sets the style and the
 * application palette, then re-sends a palette change down every top-level window's widget tree,
 * parents before children.
 */
#include "app/themes.h"

#include "forms/windowscolor.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <QStyle>
#include <QStyleFactory>

#include <algorithm>

namespace {

// One named style: its menu caption, the name stored and matched in settings, and nine colour
// strings in the role order of the comment below, read by index in PaletteOf.
struct ThemeColors {
    const char* caption;
    const char* styleName;
    // window, window text, base, alternate base, text, button, button text, highlight, highlighted text
    const char* colors[9];
};

// clang-format off
constexpr ThemeColors ThemeTable[] = {
    {"Azul",              "Luna",                {"#d6e3f5", "#10243e", "#ffffff", "#eef4fc", "#000000", "#c3d6f0", "#10243e", "#316ac5", "#ffffff"}},
    {"Azul Metrópolis",   "Metropolis UI Blue",  {"#234a73", "#ffffff", "#1a3b5e", "#21466d", "#ffffff", "#2d5d8f", "#ffffff", "#52a8e8", "#0b1a2a"}},
    {"Branco",            "Light",               {"#f7f7f7", "#1e1e1e", "#ffffff", "#f2f2f2", "#1e1e1e", "#ffffff", "#1e1e1e", "#0078d7", "#ffffff"}},
    {"Café",              "Smokey Quartz Kamri", {"#cfc4b6", "#2e2419", "#f6f2ec", "#ece5db", "#2e2419", "#bcae9c", "#2e2419", "#7a5a3a", "#ffffff"}},
    {"Cinza",             "Amethyst Kamri",      {"#d3d0da", "#27232f", "#fafafc", "#eceaf1", "#27232f", "#bfbaca", "#27232f", "#6a5a92", "#ffffff"}},
    {"Prata",             "Lavender Classico",   {"#e3e2ec", "#2b2a3a", "#ffffff", "#f1f0f6", "#2b2a3a", "#d2d0e2", "#2b2a3a", "#7f78b4", "#ffffff"}},
    {"Safira",            "Sapphire Kamri",      {"#c7d5e8", "#0f2440", "#f5f8fc", "#e5edf7", "#0f2440", "#a9c0df", "#0f2440", "#1f4f8f", "#ffffff"}},
    {"Verde Metrópolis",  "Metropolis UI Green", {"#245c3b", "#ffffff", "#1b4a2f", "#215637", "#ffffff", "#2e7349", "#ffffff", "#62c485", "#0d2417"}},
};
// clang-format on

const ThemeColors* FindTheme(const QString& styleName)
{
    // Exact, case-sensitive match on the style name; names not in the table, the plain style name
    // among them, give null.
    for (const ThemeColors& theme : ThemeTable)
        if (styleName == QString::fromUtf8(theme.styleName))
            return &theme;
    return nullptr;
}

QColor Mix(const QColor& a, const QColor& b)
{
    // Channel-wise average with integer division, ignoring alpha: black and white give (127, 127,
    // 127).
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

QPalette PaletteOf(const ThemeColors& theme)
{
    const auto color = [&](int i) { return QColor(QString::fromLatin1(theme.colors[i])); };
    const QColor window = color(0), windowText = color(1), base = color(2), alternate = color(3),
                 text = color(4), button = color(5), buttonText = color(6), highlight = color(7),
                 highlighted = color(8);
    QPalette palette(button, window);   // derives the light, mid and dark shades
    palette.setColor(QPalette::WindowText, windowText);
    palette.setColor(QPalette::Base, base);
    palette.setColor(QPalette::AlternateBase, alternate);
    palette.setColor(QPalette::Text, text);
    palette.setColor(QPalette::ButtonText, buttonText);
    palette.setColor(QPalette::Highlight, highlight);
    palette.setColor(QPalette::HighlightedText, highlighted);
    palette.setColor(QPalette::ToolTipBase, base);
    palette.setColor(QPalette::ToolTipText, text);
    // Placeholder text sits halfway between the text and base colours, so it reads as faded in the
    // field it is drawn on.
    palette.setColor(QPalette::PlaceholderText, Mix(text, base));
    palette.setColor(QPalette::Link, highlight);
    // All three disabled text roles use the colour halfway between window text and window;
    // disabled fields show the window colour and a dimmed highlight.
    const QColor disabledText = Mix(windowText, window);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Highlight, Mix(highlight, window));
    return palette;
}

// The platform's own look, taken before the first change.
const QString& PlatformStyleName()
{
    // Function-local static: the first call fixes the name for the program's life, falling back to
    // fusion when no style exists yet.
    static const QString name = QApplication::style() ? QApplication::style()->name() : QStringLiteral("fusion");
    return name;
}

} // namespace

QList<ThemeSpec> ThemeMenuItems()
{
    // Named styles are sorted by caption ignoring case, and the plain style is put in front
    // afterwards, so it stays first whatever its caption.
    QList<ThemeSpec> named;
    for (const ThemeColors& theme : ThemeTable)
        named << ThemeSpec{QString::fromUtf8(theme.caption), QString::fromUtf8(theme.styleName)};
    std::sort(named.begin(), named.end(), [](const ThemeSpec& a, const ThemeSpec& b) {
        return QString::compare(a.caption, b.caption, Qt::CaseInsensitive) < 0;
    });
    return QList<ThemeSpec>{{PlainStyleName, PlainStyleName}} + named;
}

bool IsKnownStyle(const QString& styleName) { return styleName == PlainStyleName || FindTheme(styleName); }

QPalette StylePalette(const QString& styleName)
{
    if (const ThemeColors* theme = FindTheme(styleName))
        return PaletteOf(*theme);
    // A throw-away style object supplies the platform's standard palette and is deleted at once;
    // if it cannot be created, a default QPalette is returned.
    QStyle* style = QStyleFactory::create(PlatformStyleName());
    const QPalette palette = style ? style->standardPalette() : QPalette();
    delete style;
    return palette;
}

namespace {

// Qt tells every widget of a new palette in no particular order, and a child
// told before its parent keeps the parent's old colours. Telling them again,
// parents first, lets each one resolve against its parent's new colours.
void RefreshPalettes(QWidget* widget)
{
    QEvent change(QEvent::ApplicationPaletteChange);
    QApplication::sendEvent(widget, &change);
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            RefreshPalettes(static_cast<QWidget*>(child));
}

} // namespace

QString ApplyVisualStyle(const QString& styleName)
{
    // Called for its side effect: it captures the platform style's name before setStyle below can
    // replace that style on the first switch to a named theme.
    PlatformStyleName();
    const ThemeColors* theme = FindTheme(styleName);
    // The style changes only when the name differs ignoring case, so switching between two named
    // themes keeps the current Fusion style.
    const QString wanted = theme ? QStringLiteral("fusion") : PlatformStyleName();
    if (QApplication::style()->name().compare(wanted, Qt::CaseInsensitive) != 0)
        QApplication::setStyle(wanted);
    SetVisualStyleActive(theme != nullptr);
    QApplication::setPalette(StylePalette(styleName));
    for (QWidget* window : QApplication::topLevelWidgets())
        RefreshPalettes(window);
    // Any name not in the table, unknown ones included, is applied and reported as the plain
    // style.
    return theme ? styleName : PlainStyleName;
}
