/*
 * Renders the program's SVG images into pixmaps on demand and caches each one in QPixmapCache by
 * path, size and pixel ratio, so repeated draws skip the SVG renderer. Composed icons are built
 * fresh on every call from those cached pieces.
 */
#include "app/AppImages.h"

#include <QPainter>
#include <QPixmapCache>
#include <QSvgRenderer>

// Outside any namespace, as the resource's initialiser is declared there.
static void InitResources() {
    // Registers the compiled-in resources so that ":/" paths resolve.
    Q_INIT_RESOURCE(toolshed);
}

namespace {

// Ghosted items show their icon at this opacity, as a cut item's icon is drawn.
constexpr qreal kGhostedOpacity = 0.45;

QPixmap Render(const QString& path, int size, qreal devicePixelRatio) {
    // A function-local static, so the resources are registered once, on the first render, and C++
    // makes that first initialisation thread-safe.
    static const bool initialised = (InitResources(), true);
    (void)initialised;
    const QString key =
        QStringLiteral("%1@%2x%3").arg(path).arg(size).arg(devicePixelRatio, 0, 'f', 2);
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    QSvgRenderer renderer(path);
    // An SVG that is missing or invalid gives a null pixmap that is not cached, so it is tried
    // again on every call.
    if (!renderer.isValid())
        return {};
    // The size in device pixels: size 32 at ratio 1.5 gives a 48 by 48 pixmap.
    const int pixels = qRound(size * devicePixelRatio);
    pixmap = QPixmap(pixels, pixels);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    }
    // With the ratio set, the pixmap draws at `size` logical pixels.
    pixmap.setDevicePixelRatio(devicePixelRatio);
    QPixmapCache::insert(key, pixmap);
    return pixmap;
}

} // namespace

QPixmap IconPixmap(UINT iconId, int size, qreal devicePixelRatio) {
    return Render(QStringLiteral(":/icons/%1.svg").arg(iconId), size, devicePixelRatio);
}

QPixmap StateImagePixmap(UINT stateImage, int size, qreal devicePixelRatio) {
    if (stateImage != 1 && stateImage != 2)
        return {};
    return Render(QStringLiteral(":/checkbox/%1.svg").arg(stateImage), size, devicePixelRatio);
}

QPixmap ComposedIcon(UINT iconId, UINT overlayId, bool ghosted, int size, qreal devicePixelRatio) {
    const QPixmap icon = IconPixmap(iconId, size, devicePixelRatio);
    // A plain icon is returned straight from the cache, with no composing.
    if (overlayId == 0 && !ghosted)
        return icon;
    const int pixels = qRound(size * devicePixelRatio);
    QPixmap composed(pixels, pixels);
    composed.fill(Qt::transparent);
    composed.setDevicePixelRatio(devicePixelRatio);
    {
        QPainter painter(&composed);
        // The opacity is set before both draws, so a ghosted icon's overlay is dimmed as well.
        painter.setOpacity(ghosted ? kGhostedOpacity : 1.0);
        painter.drawPixmap(0, 0, icon);
        if (overlayId != 0)
            painter.drawPixmap(0, 0, IconPixmap(overlayId, size, devicePixelRatio));
    }
    return composed;
}

QIcon ApplicationIcon() {
    QIcon icon;
    // One pixmap per size at ratio 1.0, so the icon can offer the size closest to what is asked
    // for.
    for (const int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(IconPixmap(kIconApplication, size, 1.0));
    return icon;
}
