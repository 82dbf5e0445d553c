#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vorlith {

// Layouts are given in twips, 1440 to the logical inch. Qt's device-independent pixels are
// 96 to the logical inch on every screen, so one pixel is always 15 twips; high-dpi scaling is
// Qt's business from there on.
constexpr int TwipsPerPixel = 15;

int Px(int twips); // rounded to the nearest pixel, halves away from zero
inline int Twips(int pixels) {
    return pixels * TwipsPerPixel;
}
QPoint PxPoint(int leftTwips, int topTwips);
QSize PxSize(int widthTwips, int heightTwips);
QRect PxRect(int leftTwips, int topTwips, int widthTwips, int heightTwips);

} // namespace vorlith
