/*
 * Loads SVG pictures from the compiled-in icon resources, rasterises each one at seven fixed sizes
 * into a single QIcon, and caches the result by name, or by name plus colour for recoloured
 * drawings. Both BundledIcon overloads go through Cached, which calls the SVG producer only when
 * the key is not cached yet.
 */
#include "forms/bundledicons.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>
#include <functional>

// Outside any namespace, as Qt's resource initialisation requires.
static void RegisterIconResources() { Q_INIT_RESOURCE(icons); }

namespace {

// The dark grey of Breeze's one-colour drawings (its "ColorScheme-Text").
const QByteArray BreezeInk = QByteArrayLiteral("#232629");

QByteArray SvgText(const QString& name)
{
    // Registers the resources on the first lookup only; a function-local static is initialised
    // once.
    static const bool registered = [] {
        RegisterIconResources();
        return true;
    }();
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/icons/%1.svg").arg(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QIcon Draw(const QByteArray& svg)
{
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return {};
    QIcon icon;
    // Each size gets its own pixmap, so QIcon can pick an exact match instead of scaling one.
    for (int size : {16, 20, 22, 24, 32, 48, 64}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

QIcon Cached(const QString& key, const std::function<QByteArray()>& svg)
{
    static QHash<QString, QIcon> cache;
    if (const auto found = cache.constFind(key); found != cache.cend())
        return *found;
    // A missing or invalid SVG gives a null icon, which is cached too, so later lookups of that
    // key do not read the file again.
    const QIcon icon = Draw(svg());
    cache.insert(key, icon);
    return icon;
}

} // namespace

QIcon BundledIcon(const QString& name)
{
    return Cached(name, [&] { return SvgText(name); });
}

QIcon BundledIcon(const QString& name, const QColor& ink)
{
    // The colour joins the key, for example "go-next|#ffffff", so each ink is cached separately;
    // every occurrence of the grey text in the SVG is replaced.
    return Cached(name + QLatin1Char('|') + ink.name(), [&] {
        QByteArray svg = SvgText(name);
        return svg.replace(BreezeInk, ink.name().toLatin1());
    });
}
