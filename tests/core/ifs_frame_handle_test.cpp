#include <cmath>

#include <gtest/gtest.h>

#include "core/ifs/frame_handle.h"

namespace vorlith {
namespace {

TEST(FindHandle, NearMeansWithinReachAlongBothAxes) {
    struct Case {
        const char* name;
        float dx, dy;
        bool near;
    };
    const float justBeyond = std::nextafter(0.015f, 1.0f);
    const Case cases[] = {
        {"on the point", 0.0f, 0.0f, true},
        {"0.014 both ways", 0.014f, 0.014f, true},
        {"0.014 below and left", -0.014f, -0.014f, true},
        {"the single nearest the reach", 0.015f, -0.015f, true},
        {"just beyond in x", justBeyond, 0.0f, false},
        {"just beyond in y", 0.0f, -justBeyond, false},
        {"0.016 in x", 0.016f, 0.0f, false},
        {"0.016 in y", 0.0f, 0.016f, false},
    };
    FrameList frames;
    frames.AppendFrame({{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, 0});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const HandleHit hit = FindHandle(frames, c.dx, c.dy);
        EXPECT_EQ(hit, (c.near ? HandleHit{1, FrameHandle::Vertex} : HandleHit{}));
    }
}

TEST(FindHandle, DifferenceIsTakenInSinglePrecision) {
    // Exactly 0.015 + 4e-10 apart, beyond the reach; the single difference rounds to the
    // single nearest 0.015, which lies within it.
    FrameList frames;
    frames.AppendFrame({{-4e-10f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, 0});
    EXPECT_EQ(FindHandle(frames, 0.015f, 0.0f), (HandleHit{1, FrameHandle::Vertex}));
}

TEST(FindHandle, FirstFrameAndFirstHandleWin) {
    FrameList frames;
    frames.AppendFrame({{0.0f, 0.0f}, {0.5f, 0.5f}, {0.8f, 0.8f}, 0});
    frames.AppendFrame({{0.5f, 0.5f}, {0.8f, 0.8f}, {0.2f, 0.2f}, 0});
    frames.AppendFrame({{0.3f, 0.3f}, {0.3f, 0.3f}, {0.3f, 0.3f}, 0});
    struct Case {
        float x, y;
        HandleHit hit;
    };
    const Case cases[] = {
        {0.5f, 0.5f, {1, FrameHandle::Point1}}, // frame 2's vertex lies under frame 1's Point1
        {0.8f, 0.8f, {1, FrameHandle::Point2}},
        {0.2f, 0.2f, {2, FrameHandle::Point2}},
        {0.3f, 0.3f, {3, FrameHandle::Vertex}}, // all three handles of frame 3 coincide
        {0.6f, 0.4f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << ", " << c.y);
        EXPECT_EQ(FindHandle(frames, c.x, c.y), c.hit);
    }
    EXPECT_EQ(FindHandle(FrameList{}, 0.0f, 0.0f), HandleHit{});
}

} // namespace
} // namespace vorlith
