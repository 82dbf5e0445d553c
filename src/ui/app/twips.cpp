#include "ui/app/twips.h"

#include <cstdlib>

namespace vorlith {

int Px(int twips) {
    const int magnitude = (std::abs(twips) + TwipsPerPixel / 2) / TwipsPerPixel;
    return twips < 0 ? -magnitude : magnitude;
}

QPoint PxPoint(int leftTwips, int topTwips) {
    return {Px(leftTwips), Px(topTwips)};
}

QSize PxSize(int widthTwips, int heightTwips) {
    return {Px(widthTwips), Px(heightTwips)};
}

QRect PxRect(int leftTwips, int topTwips, int widthTwips, int heightTwips) {
    return {PxPoint(leftTwips, topTwips), PxSize(widthTwips, heightTwips)};
}

} // namespace vorlith
