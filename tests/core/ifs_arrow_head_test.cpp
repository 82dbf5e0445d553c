/*
 * Checks the arrow drawn between two frame points, first end to end and then in parts. A window
 * mapping carries frame points to fractional pixels, from which the head's three whole-pixel
 * corners are worked out. Degenerate and out-of-range ends have fixed results too.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "core/ifs/arrow_head.h"

namespace vorlith {
namespace {

TEST(ArrowHead, DefaultFramesFirstEdgeInAWideWindow) {
    const WindowMapping mapping = MakeWindowMapping(400, 300).value();
    // One frame unit is 225 pixels here and (0.5, 0.5) is the window's centre: 200 - 0.125 * 225 =
    // 171.875, and 150 + 0.125 * 225 = 178.125.
    const std::optional<Arrow> arrow = ArrowHead(mapping, {0.375f, 0.375f}, {0.625f, 0.375f});
    ASSERT_TRUE(arrow.has_value());
    EXPECT_NEAR(arrow->Tail.X, 171.875, 1e-4);
    EXPECT_NEAR(arrow->Tail.Y, 178.125, 1e-4);
    EXPECT_NEAR(arrow->Tip.X, 228.125, 1e-4);
    EXPECT_NEAR(arrow->Tip.Y, 178.125, 1e-4);
    // 15 pixels back along the shaft at 16 degrees either side: 15 cos 16 = 14.42 and
    // 15 sin 16 = 4.13. Pixel y points down, so -16 degrees lands below the shaft.
    EXPECT_EQ(arrow->Head, (HeadTriangle{{{228, 178}, {214, 182}, {214, 174}}}));
}

TEST(ArrowHead, TriangleInPixels) {
    struct Case {
        const char* name;
        PixelPoint tail, tip;
        HeadTriangle head;
    };
    // Corners are computed from the unrounded tip and rounded last: from tip x 30.5 a corner falls
    // at 23.55, so 24, where a tip already rounded to 30 would give 23.
    const Case cases[] = {
        {"5-pixel arrow reaches past its tail",
         {100, 100},
         {105, 100},
         {{{105, 100}, {91, 104}, {91, 96}}}},
        {"up the screen", {0, 0}, {0, -40}, {{{0, -40}, {4, -26}, {-4, -26}}}},
        {"diagonal", {50, 60}, {10, 20}, {{{10, 20}, {23, 27}, {17, 33}}}},
        {"tip halves round to even",
         {10.5f, 20.5f},
         {30.5f, -0.5f},
         {{{30, 0}, {24, 13}, {18, 7}}}},
        {"tail on the tip", {7, 8}, {7, 8}, {{{7, 8}, {7, 8}, {7, 8}}}},
        {"beyond 32 bits in x", {2.9e9f, 7}, {3e9f, 7}, {{{0, 0}, {0, 0}, {0, 0}}}},
        {"beyond 32 bits in y", {5, -3e9f}, {5, -3.1e9f}, {{{0, 0}, {0, 0}, {0, 0}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ArrowHeadTriangle(c.tail, c.tip), c.head);
    }
}

TEST(ArrowHead, NoArrowBetweenEqualFramePoints) {
    const WindowMapping mapping = MakeWindowMapping(400, 300).value();
    EXPECT_FALSE(ArrowHead(mapping, {0.5f, 0.25f}, {0.5f, 0.25f}).has_value());
    // Ends that differ only in frame coordinates still make an arrow, if a degenerate one.
    const FramePoint from{0.5f, 0.25f};
    // One float step, 2^-24, is about 0.00001 pixel here, so equality must be exact and judged
    // before mapping.
    const FramePoint to{std::nextafter(0.5f, 1.0f), 0.25f};
    EXPECT_TRUE(ArrowHead(mapping, from, to).has_value());
    EXPECT_TRUE(ArrowHead(mapping, from, {0.5f, 0.75f}).has_value());
}

} // namespace
} // namespace vorlith
