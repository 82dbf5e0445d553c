// Finds the picture of an escape-time window in a screenshot and compares it, pixel for pixel,
// with the core's own rendering of a view at the same size.
//
//   find_picture SCREENSHOT.png mandelbrot|cosine [LEFT,RIGHT,TOP,BOTTOM]
//
// The view is the fractal's default one unless its four edges are given.
// The picture is the largest area of the screenshot drawn only in the program's escape-time
// colours. Prints its place and size; exits 0 when every pixel matches, 1 when not, 2 on bad use.

#include <cstdio>
#include <cstring>
#include <set>

#include <QColor>
#include <QImage>

#include "core/escape/escape_pixel.h"
#include "core/escape/palette.h"
#include "largest_area.h"

using namespace vorlith;

int main(int argc, char** argv) {
    if ((argc != 3 && argc != 4) ||
        (std::strcmp(argv[2], "mandelbrot") != 0 && std::strcmp(argv[2], "cosine") != 0)) {
        std::fprintf(stderr, "usage: find_picture SCREENSHOT.png mandelbrot|cosine "
                             "[LEFT,RIGHT,TOP,BOTTOM]\n");
        return 2;
    }
    const QImage screenshot = QImage(argv[1]).convertToFormat(QImage::Format_RGB32);
    if (screenshot.isNull()) {
        std::fprintf(stderr, "find_picture: cannot read %s\n", argv[1]);
        return 2;
    }
    WindowProperty view =
        DefaultView(std::strcmp(argv[2], "mandelbrot") == 0 ? MandelbrotSet : CosineFractal);
    if (argc == 4 && std::sscanf(argv[3], "%f,%f,%f,%f", &view.Left, &view.Right, &view.Top,
                                 &view.Bottom) != 4) {
        std::fprintf(stderr, "find_picture: the edges are LEFT,RIGHT,TOP,BOTTOM\n");
        return 2;
    }
    const Palette palette = BuildPalette();
    std::set<QRgb> colours;
    for (int count = 1; count <= MaxEscapeCount; ++count) {
        colours.insert(ToArgb32(EscapeCountColour(palette, count)));
    }

    const QRect area = LargestArea(screenshot, Neighbours::Four, [&colours](QRgb pixel) {
        return colours.count(pixel | 0xFF000000u) > 0;
    });
    std::printf("picture at %d,%d size %dx%d\n", area.x(), area.y(), area.width(), area.height());
    if (area.width() < 50 || area.height() < 50) {
        std::fprintf(stderr, "find_picture: no picture found\n");
        return 1;
    }
    long wrong = 0;
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x) {
            const int count = EscapeCount(view, x, y, area.width(), area.height());
            const QRgb expected = ToArgb32(EscapeCountColour(palette, count));
            if ((screenshot.pixel(area.x() + x, area.y() + y) | 0xFF000000u) != expected) {
                ++wrong;
            }
        }
    }
    std::printf("%ld of %d pixels differ\n", wrong, area.width() * area.height());
    return wrong == 0 ? 0 : 1;
}
