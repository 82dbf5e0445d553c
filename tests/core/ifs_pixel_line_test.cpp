#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/ifs/pixel_line.h"

namespace vorlith {
namespace {

TEST(PixelLine, BresenhamVisitsEachPixelOnceFromEndToEnd) {
    const PixelSegment lines[] = {
        {3, 3, 3, 3}, {0, 0, 9, 0}, {5, 9, 5, -2},  {0, 0, 7, 7},
        {0, 0, 9, 4}, {9, 4, 0, 0}, {2, 1, -3, 12}, {-4, 6, 8, -1},
    };
    for (const PixelSegment& line : lines) {
        SCOPED_TRACE(testing::Message()
                     << line.X1 << "," << line.Y1 << " to " << line.X2 << "," << line.Y2);
        std::vector<std::pair<int, int>> pixels;
        int nextStep = 0;
        ForEachLinePixel(line, [&](int x, int y, int step) {
            EXPECT_EQ(step, nextStep++);
            pixels.emplace_back(x, y);
        });
        const int length = std::max(std::abs(line.X2 - line.X1), std::abs(line.Y2 - line.Y1));
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(length + 1));
        EXPECT_EQ(pixels.front(), std::make_pair(line.X1, line.Y1));
        EXPECT_EQ(pixels.back(), std::make_pair(line.X2, line.Y2));
        for (std::size_t i = 1; i < pixels.size(); ++i) {
            EXPECT_LE(std::abs(pixels[i].first - pixels[i - 1].first), 1);
            EXPECT_LE(std::abs(pixels[i].second - pixels[i - 1].second), 1);
        }
        EXPECT_EQ(std::set(pixels.begin(), pixels.end()).size(), pixels.size());
    }
}

TEST(PixelLine, EndsAreRoundedAndFarLinesCut) {
    const float inf = std::numeric_limits<float>::infinity();
    const struct {
        const char* name;
        PixelPoint from, to;
        std::optional<PixelSegment> expected;
    } cases[] = {
        {"halves to even", {0.5f, 1.5f}, {2.5f, 3.49f}, PixelSegment{0, 2, 2, 3}},
        {"cut to the margin", {-1e9f, 5.0f}, {10.0f, 5.0f}, PixelSegment{-1024, 5, 10, 5}},
        {"cut at both ends", {5.0f, -1e7f}, {5.0f, 1e7f}, PixelSegment{5, -1024, 5, 1024 + 19}},
        {"beyond the margin", {-2000.0f, 0.0f}, {-1500.0f, 9.0f}, std::nullopt},
        {"not finite", {0.0f, 0.0f}, {inf, 3.0f}, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(WholePixelSegment(c.from, c.to, 30, 20), c.expected);
    }
}

TEST(PixelLine, DrawsOnlyInsideThePicture) {
    constexpr std::uint32_t Guard = 7;
    constexpr std::uint32_t Word = 0xFF00FF00u;
    std::vector<std::uint32_t> memory(12 * 12, Guard);
    // A 10 x 10 picture at (1, 1) of the memory, 12 words to a row.
    const PictureBuffer picture{memory.data() + 13, 10, 10, 12};
    DrawPixelLine(picture, {-5.0f, -5.0f}, {14.0f, 14.0f}, Word);
    for (int y = 0; y < 12; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool diagonal = x == y && x >= 1 && x <= 10;
            EXPECT_EQ(memory[static_cast<std::size_t>(y * 12 + x)], diagonal ? Word : Guard)
                << x << "," << y;
        }
    }
}

} // namespace
} // namespace vorlith
