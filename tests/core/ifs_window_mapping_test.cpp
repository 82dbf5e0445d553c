#include <gtest/gtest.h>

#include "core/ifs/window_mapping.h"

namespace vorlith {
namespace {

// Pixel positions that come out of single-precision edges and spans are a few millionths off
// the exact fractions.
constexpr double PixelTolerance = 1e-4;

struct MappingCase {
    const char* name;
    int width, height;
    int unitPixels;
    double left, top, widthSpan, heightSpan; // exact values, stored in single by the mapping
};

TEST(WindowMapping, EdgesAndSpans) {
    const MappingCase cases[] = {
        {"wide", 400, 300, 225, -175.0 / 450.0, 7.0 / 6.0, 400.0 / 225.0, -4.0 / 3.0},
        {"tall", 300, 400, 225, 7.0 / 6.0, -175.0 / 450.0, -4.0 / 3.0, 400.0 / 225.0},
        {"square takes the wide rule", 300, 300, 225, -1.0 / 6.0, 7.0 / 6.0, 4.0 / 3.0, -4.0 / 3.0},
        {"4.5 rounds down to even", 20, 6, 4, -16.0 / 8.0, 7.0 / 6.0, 20.0 / 4.0, -4.0 / 3.0},
        {"7.5 rounds up to even", 10, 14, 8, 7.0 / 6.0, -6.0 / 16.0, -4.0 / 3.0, 14.0 / 8.0},
        {"one pixel", 1, 1, 1, 0.0, 7.0 / 6.0, 1.0, -4.0 / 3.0},
    };
    for (const MappingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<WindowMapping> mapping = MakeWindowMapping(c.width, c.height);
        ASSERT_TRUE(mapping.has_value());
        EXPECT_EQ(mapping->Width, c.width);
        EXPECT_EQ(mapping->Height, c.height);
        EXPECT_EQ(mapping->UnitPixels, c.unitPixels);
        EXPECT_EQ(mapping->Left, static_cast<float>(c.left));
        EXPECT_EQ(mapping->Top, static_cast<float>(c.top));
        EXPECT_EQ(mapping->WidthSpan, static_cast<float>(c.widthSpan));
        EXPECT_EQ(mapping->HeightSpan, static_cast<float>(c.heightSpan));
    }
}

TEST(WindowMapping, NoPixelsOnTheShorterSideGiveNoMapping) {
    EXPECT_FALSE(MakeWindowMapping(0, 300).has_value());
    EXPECT_FALSE(MakeWindowMapping(400, 0).has_value());
    EXPECT_FALSE(MakeWindowMapping(0, 0).has_value());
}

struct CornerCase {
    FramePoint point;
    double px, py;
};

void ExpectCorners(int width, int height, const CornerCase (&corners)[4]) {
    const WindowMapping mapping = MakeWindowMapping(width, height).value();
    for (const CornerCase& c : corners) {
        SCOPED_TRACE(testing::Message() << "frame point " << c.point.X << ", " << c.point.Y);
        const PixelPoint pixel = FrameToPixel(mapping, c.point);
        EXPECT_NEAR(pixel.X, c.px, PixelTolerance);
        EXPECT_NEAR(pixel.Y, c.py, PixelTolerance);
        const FramePoint back =
            PixelToFrame(mapping, {static_cast<float>(c.px), static_cast<float>(c.py)});
        EXPECT_NEAR(back.X, c.point.X, 1e-6);
        EXPECT_NEAR(back.Y, c.point.Y, 1e-6);
    }
}

TEST(WindowMapping, WideWindowCentresTheUnitSquareWithYUp) {
    const CornerCase corners[] = {
        {{0.0f, 0.0f}, 87.5, 262.5},
        {{1.0f, 0.0f}, 312.5, 262.5},
        {{0.0f, 1.0f}, 87.5, 37.5},
        {{1.0f, 1.0f}, 312.5, 37.5},
    };
    ExpectCorners(400, 300, corners);
}

TEST(WindowMapping, TallWindowShowsTheSquareTurnedByAHalfTurn) {
    const CornerCase corners[] = {
        {{0.0f, 0.0f}, 262.5, 87.5},
        {{1.0f, 0.0f}, 37.5, 87.5},
        {{0.0f, 1.0f}, 262.5, 312.5},
        {{1.0f, 1.0f}, 37.5, 312.5},
    };
    ExpectCorners(300, 400, corners);
}

TEST(WindowMapping, ClientEdgesLieAtTheMargins) {
    const WindowMapping tall = MakeWindowMapping(300, 400).value();
    EXPECT_EQ(PixelToFrame(tall, {0.0f, 0.0f}).X, static_cast<float>(7.0 / 6.0));
    EXPECT_NEAR(PixelToFrame(tall, {300.0f, 0.0f}).X, -1.0 / 6.0, 1e-6);

    const WindowMapping square = MakeWindowMapping(300, 300).value();
    const FramePoint bottomRight = PixelToFrame(square, {300.0f, 300.0f});
    EXPECT_NEAR(bottomRight.X, 7.0 / 6.0, 1e-6);
    EXPECT_NEAR(bottomRight.Y, -1.0 / 6.0, 1e-6);
}

} // namespace
} // namespace vorlith
