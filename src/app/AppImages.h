#pragma once
// The program's images, drawn from the SVG files of res/ at the size and pixel ratio asked for,
// so that they stay crisp at any scaling: icon resources by id and the tree's check-box state
// images. An image that is missing gives a null pixmap; whoever draws it draws nothing there.

#include "platform/WinTypes.h"

#include <QIcon>
#include <QPixmap>

// The window icon's resource id.
constexpr UINT kIconApplication = 140;
// A standard icon, as the information page draws it; tree images are kTreeImageSize.
constexpr int kStandardIconSize = 32;

QPixmap IconPixmap(UINT iconId, int size, qreal devicePixelRatio);
// State image 1 is the unchecked box, 2 the checked one.
QPixmap StateImagePixmap(UINT stateImage, int size, qreal devicePixelRatio);
// An icon with another drawn over it (overlayId 0: none), dimmed when ghosted.
QPixmap ComposedIcon(UINT iconId, UINT overlayId, bool ghosted, int size, qreal devicePixelRatio);
// Icon 140 at the sizes a desktop asks for.
QIcon ApplicationIcon();
