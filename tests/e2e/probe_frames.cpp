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
#include <vector>

#include <QImage>
#include <QRect>

namespace {

constexpr QRgb Silver = 0xFFC0C0C0u;

// The bounding box of the largest eight-connected set of pixels of the colour.
QRect LargestSet(const QImage& image, QRgb colour) {
    const int width = image.width();
    const int height = image.height();
    auto index = [width](int x, int y) {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x);
    };
    auto inside = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < width && y < height &&
               (image.pixel(x, y) | 0xFF000000u) == colour;
    };
    std::vector<char> seen(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    QRect best;
    long bestCount = 0;
    std::vector<QPoint> stack;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (seen[index(x, y)] || !inside(x, y)) {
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
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (inside(nx, ny) && !seen[index(nx, ny)]) {
                            seen[index(nx, ny)] = 1;
                            stack.emplace_back(nx, ny);
                        }
                    }
                }
            }
            if (count > bestCount) {
                bestCount = count;
                best = box;
            }
        }
    }
    return best;
}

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
        const QRect square = LargestSet(shot, Silver);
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
