/*
 * Scans the image row by row and floods outwards from each passing pixel not yet seen, so every
 * connected set is measured once. An explicit stack takes the place of recursion, which a set of
 * screenshot size could carry too deep.
 */
#pragma once

// The screenshot readers' one search: the bounding box of the largest connected set of pixels
// that pass a test, each pixel's neighbours taken four or eight ways.

#include <cstddef>
#include <vector>

#include <QImage>
#include <QPoint>
#include <QRect>

enum class Neighbours { Four, Eight };

template <class Inside>
QRect LargestArea(const QImage& image, Neighbours neighbours, Inside&& inside) {
    const int width = image.width();
    const int height = image.height();
    auto index = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    // The bounds come first, so that neither the pixel read nor the caller's test meets a point
    // outside the image.
    auto passes = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height && inside(image.pixel(x, y));
    };
    std::vector<char> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    QRect best;
    long bestCount = 0;
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[index(x, y)] || !passes(x, y)) {
                continue;
            }
            long count = 0;
            QRect box(x, y, 1, 1);
            stack.assign(1, QPoint(x, y));
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const QPoint p = stack.back();
                stack.pop_back();
                ++count;
                box = box.united(QRect(p, QSize(1, 1)));
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const bool diagonal = dx != 0 && dy != 0;
                        if ((dx == 0 && dy == 0) || (diagonal && neighbours == Neighbours::Four)) {
                            continue;
                        }
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (passes(nx, ny) && !seen[index(nx, ny)]) {
                            // Marked when pushed, not when popped: a pixel reached from several
                            // neighbours enters the stack once and is counted once.
                            seen[index(nx, ny)] = 1;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
            // Sets compare by their number of pixels, not by the area of their box. On a tie the
            // one met first in the scan stays. If nothing passes, the result is a null rectangle
            // of width and height 0.
            if (count > bestCount) {
                bestCount = count;
                best = box;
            }
        }
    }
    return best;
}
