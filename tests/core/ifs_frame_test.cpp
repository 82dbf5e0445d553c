#include <gtest/gtest.h>

#include "core/ifs/ifs_frame.h"

namespace vorlith {
namespace {

// A mirrored, sheared frame whose values are all exact in binary.
const IfsFrame Skewed{{0.5f, 0.25f}, {1.0f, 0.5f}, {0.25f, 1.0f}, Rgb(1, 2, 3)};

TEST(IfsFrame, EdgeVectorsAndFarCorner) {
    EXPECT_EQ(Vector1(Skewed), (FramePoint{0.5f, 0.25f}));
    EXPECT_EQ(Vector2(Skewed), (FramePoint{-0.25f, 0.75f}));
    EXPECT_EQ(FarCorner(Skewed), (FramePoint{0.75f, 1.25f}));
}

TEST(IfsFrame, MapCarriesTheUnitSquareOntoTheFrame) {
    EXPECT_EQ(ApplyMap(Skewed, {0.0f, 0.0f}), Skewed.Vertex);
    EXPECT_EQ(ApplyMap(Skewed, {1.0f, 0.0f}), Skewed.Point1);
    EXPECT_EQ(ApplyMap(Skewed, {0.0f, 1.0f}), Skewed.Point2);
    EXPECT_EQ(ApplyMap(Skewed, {1.0f, 1.0f}), FarCorner(Skewed));
    EXPECT_EQ(ApplyMap(Skewed, {0.5f, 0.5f}), (FramePoint{0.625f, 0.75f}));
}

TEST(IfsFrame, MapSumsInDoubleAndRoundsOnce) {
    const IfsFrame frame{{0.1f, 0.2f}, {0.7f, 0.3f}, {0.15f, 0.9f}, 0};
    const FramePoint point{1.0f / 3.0f, 2.0f / 3.0f};
    const FramePoint v1 = Vector1(frame);
    const FramePoint v2 = Vector2(frame);
    const double x = point.X;
    const double y = point.Y;
    const FramePoint inDouble{
        static_cast<float>(static_cast<double>(frame.Vertex.X) + v1.X * x + v2.X * y),
        static_cast<float>(static_cast<double>(frame.Vertex.Y) + v1.Y * x + v2.Y * y)};
    const FramePoint inSingle{frame.Vertex.X + v1.X * point.X + v2.X * point.Y,
                              frame.Vertex.Y + v1.Y * point.X + v2.Y * point.Y};
    ASSERT_NE(inDouble, inSingle); // the point tells the two precisions apart
    EXPECT_EQ(ApplyMap(frame, point), inDouble);
}

} // namespace
} // namespace vorlith
