#include <cstdint>

#include <gtest/gtest.h>

#include "core/escape/escape_pixel.h"

namespace vorlith {
namespace {

struct PointCase {
    const char* name;
    std::int16_t fractal;
    float x, y;
    int count;
    Colour colour;
};

const PointCase PointCases[] = {
    {"mandelbrot origin never escapes", MandelbrotSet, 0.0f, 0.0f, 80, Rgb(7, 7, 7)},
    {"mandelbrot -2 stays at 2", MandelbrotSet, -2.0f, 0.0f, 80, Rgb(7, 7, 7)},
    {"mandelbrot 2", MandelbrotSet, 2.0f, 0.0f, 5, Rgb(255, 72, 0)},
    {"mandelbrot 3", MandelbrotSet, 3.0f, 0.0f, 5, Rgb(255, 72, 0)},
    {"mandelbrot 0.5", MandelbrotSet, 0.5f, 0.0f, 9, Rgb(255, 136, 0)},
    {"mandelbrot bound itself is not beyond it", MandelbrotSet, 100000.0f, 0.0f, 2,
     Rgb(255, 24, 0)},
    {"mandelbrot beyond the bound at once", MandelbrotSet, 100001.0f, 0.0f, 1, Rgb(255, 8, 0)},
    {"cosine real axis", CosineFractal, 1.5f, 0.0f, 80, Rgb(7, 7, 7)},
    {"cosine imaginary axis within 650", CosineFractal, 0.0f, 650.0f, 80, Rgb(7, 7, 7)},
    {"cosine imaginary axis beyond 650", CosineFractal, 0.0f, 650.5f, 1, Rgb(255, 8, 0)},
    {"cosine 1+1i", CosineFractal, 1.0f, 1.0f, 4, Rgb(255, 56, 0)},
    {"cosine 2+2i", CosineFractal, 2.0f, 2.0f, 3, Rgb(255, 40, 0)},
    {"cosine -2-2i", CosineFractal, -2.0f, -2.0f, 3, Rgb(255, 40, 0)},
    {"cosine 0.5+0.5i", CosineFractal, 0.5f, 0.5f, 9, Rgb(255, 136, 0)},
};

TEST(EscapePixel, PointTableCountsAndColours) {
    const Palette palette = BuildPalette();
    for (const PointCase& c : PointCases) {
        SCOPED_TRACE(c.name);
        const ComplexPoint point{c.x, c.y};
        const int count = c.fractal == MandelbrotSet ? MandelbrotCount(point) : CosineCount(point);
        EXPECT_EQ(count, c.count);
        EXPECT_EQ(EscapeCountColour(palette, count), c.colour);

        // The same point as pixel (0, 0) of a one-pixel view whose edges put it there.
        const WindowProperty property{c.fractal, c.x, c.x + 1.0f, c.y, c.y - 1.0f};
        EXPECT_EQ(EscapeCount(property, 0, 0, 1, 1), c.count);
    }
}

TEST(EscapePixel, PixelMapsLeftToRightAndTopToBottom) {
    const WindowProperty property{MandelbrotSet, -2.0f, 2.0f, 1.0f, -1.0f};
    const ComplexPoint topLeft = PixelToPoint(property, 0, 0, 4, 2);
    EXPECT_EQ(topLeft.X, -2.0f);
    EXPECT_EQ(topLeft.Y, 1.0f);
    const ComplexPoint inner = PixelToPoint(property, 3, 1, 4, 2);
    EXPECT_EQ(inner.X, 1.0f);
    EXPECT_EQ(inner.Y, 0.0f);
}

TEST(EscapePixel, PointIsEvaluatedInDoubleThenHeldInSingle) {
    // x / W x (Right - Left) + Left in double: 1/3 of the span from -1.8333334 lands on a value
    // that single arithmetic step by step would round differently.
    WindowProperty property{MandelbrotSet, 0, 0, 0, 0};
    SetDefaultEdges(property);
    const double left = property.Left, right = property.Right;
    const float expected = static_cast<float>(left + 1.0 / 3.0 * (right - left));
    EXPECT_EQ(PixelToPoint(property, 1, 0, 3, 1).X, expected);
}

TEST(EscapePixel, EqualLeftAndRightGiveEqualColumns) {
    const WindowProperty property{MandelbrotSet, -0.5f, -0.5f, 1.0f, -1.0f};
    for (int y = 0; y < 7; ++y) {
        for (int x = 1; x < 5; ++x) {
            EXPECT_EQ(EscapeCount(property, x, y, 5, 7), EscapeCount(property, 0, y, 5, 7))
                << "row " << y;
        }
    }
}

TEST(EscapePixel, UnknownFractalTypeHasNoCountAndDrawsBlack) {
    const WindowProperty property{3, -2.0f, 2.0f, 2.0f, -2.0f};
    EXPECT_EQ(EscapeCount(property, 1, 1, 2, 2), 0);
    EXPECT_EQ(EscapeCountColour(BuildPalette(), 0), Rgb(0, 0, 0));
}

struct PaletteCase {
    int count;
    Colour colour;
};

TEST(Palette, TellingEntries) {
    const Palette palette = BuildPalette();
    const PaletteCase cases[] = {
        {1, Rgb(255, 8, 0)},  {16, Rgb(255, 248, 0)}, {17, Rgb(247, 248, 0)}, {32, Rgb(7, 248, 0)},
        {33, Rgb(7, 248, 8)}, {48, Rgb(7, 248, 248)}, {49, Rgb(7, 247, 248)}, {64, Rgb(7, 7, 248)},
        {65, Rgb(7, 7, 247)}, {80, Rgb(7, 7, 7)},
    };
    for (const PaletteCase& c : cases) {
        EXPECT_EQ(palette.ForEscapeCount(c.count), c.colour) << "escape count " << c.count;
    }
    EXPECT_EQ(palette.Entry(1), Rgb(255, 0, 0));
    EXPECT_EQ(palette.Entry(96), Rgb(7, 248, 248));
    EXPECT_EQ(palette.Entry(97), Rgb(7, 255, 248));
    EXPECT_EQ(palette.Entry(129), Rgb(7, 7, 255));
    EXPECT_EQ(Yellow, 65535u);
}

TEST(DefaultEdges, ExactSingleValues) {
    WindowProperty mandelbrot{MandelbrotSet, 9, 9, 9, 9};
    SetDefaultEdges(mandelbrot);
    EXPECT_EQ(static_cast<double>(mandelbrot.Left), -1.83333337306976318359375);
    EXPECT_EQ(static_cast<double>(mandelbrot.Right), 0.833333313465118408203125);
    EXPECT_EQ(static_cast<double>(mandelbrot.Top), 0.958333313465118408203125);
    EXPECT_EQ(mandelbrot.Bottom, -mandelbrot.Top);

    WindowProperty cosine{CosineFractal, 9, 9, 9, 9};
    SetDefaultEdges(cosine);
    EXPECT_EQ(cosine, (WindowProperty{CosineFractal, -2.0f, 2.0f, 2.0f, -2.0f}));

    WindowProperty other{7, 1, 2, 3, 4};
    SetDefaultEdges(other);
    EXPECT_EQ(other, (WindowProperty{7, 1, 2, 3, 4}));
}

} // namespace
} // namespace vorlith
