// Reads an IFS window's drawing off a screenshot, for the end-to-end tests.
//
//   probe_frames SCREENSHOT.png square
//       prints "LEFT TOP RIGHT BOTTOM", the screen pixels of the silver unit-square outline: the
//       largest connected set of silver pixels
//   probe_frames SCREENSHOT.png count RRGGBB LEFT TOP RIGHT BOTTOM
//       prints how many pixels of the colour (hexadecimal red, green, blue) lie in the rectangle,
//       its edges included
//
// Exits 0 on success, 1 when no outline is found, 2 on bad use.

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <QImage>
#include <QRect>

#include "largest_area.h"

namespace {

constexpr QRgb Silver = 0xFFC0C0C0u;

int Usage() {
    std::fprintf(stderr, "usage: probe_frames SCREENSHOT.png square\n"
                         "       probe_frames SCREENSHOT.png count RRGGBB LEFT TOP RIGHT BOTTOM\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        return Usage();
    }
    const QImage shot = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    if (shot.isNull()) {
        std::fprintf(stderr, "probe_frames: cannot read %s\n", argv[1]);
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[2], "square") == 0) {
        const QRect square = LargestArea(
            shot, Neighbours::Eight, [](QRgb pixel) { return (pixel | 0xFF000000u) == Silver; });
        if (square.width() < 50 || square.height() < 50) {
            std::fprintf(stderr, "probe_frames: no unit square found\n");
            return 1;
        }
        std::printf("%d %d %d %d\n", square.left(), square.top(), square.right(), square.bottom());
        return 0;
    }
    if (argc == 8 && std::strcmp(argv[2], "count") == 0) {
        const QRgb colour = 0xFF000000u | static_cast<QRgb>(std::strtoul(argv[3], nullptr, 16));
        const QRect area = QRect(QPoint(std::atoi(argv[4]), std::atoi(argv[5])),
                                 QPoint(std::atoi(argv[6]), std::atoi(argv[7])))
                               .intersected(shot.rect());
        long count = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                count += (shot.pixel(x, y) | 0xFF000000u) == colour ? 1 : 0;
            }
        }
        std::printf("%ld\n", count);
        return 0;
    }
    return Usage();
}
