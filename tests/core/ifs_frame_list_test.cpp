#include <vector>

#include <gtest/gtest.h>

#include "core/ifs/frame_list.h"

namespace vorlith {
namespace {

// Frames told apart by their colour, which is their number.
FrameList Numbered(int count) {
    FrameList frames;
    for (int number = 1; number <= count; ++number) {
        frames.AppendFrame({{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, static_cast<Colour>(number)});
    }
    return frames;
}

std::vector<Colour> Colours(const FrameList& frames) {
    std::vector<Colour> colours;
    for (int number = 1; number <= frames.Count(); ++number) {
        colours.push_back(frames.Frame(number).Color);
    }
    return colours;
}

TEST(FrameList, NewFrameOnAnEmptyListAppendsTheDefaultSquare) {
    FrameList frames;
    EXPECT_EQ(frames.Count(), 0);
    EXPECT_TRUE(frames.NewFrame());
    ASSERT_EQ(frames.Count(), 1);
    const IfsFrame expected{{0.375f, 0.375f}, {0.625f, 0.375f}, {0.375f, 0.625f}, 65535};
    EXPECT_EQ(frames.Frame(1), expected);
}

TEST(FrameList, CopyFrameAppendsAnExactCopy) {
    FrameList frames = Numbered(2);
    const IfsFrame original{{-1.5f, 2.25f}, {3.125f, -4.0f}, {1e-7f, 7e20f}, Rgb(12, 34, 56)};
    frames.Frame(1) = original;
    EXPECT_TRUE(frames.CopyFrame(1));
    ASSERT_EQ(frames.Count(), 3);
    EXPECT_EQ(frames.Frame(3), original);
    EXPECT_EQ(frames.Frame(1), original);
    EXPECT_EQ(frames.Frame(2).Color, 2u);
}

TEST(FrameList, OutOfRangeNumbersChangeNothing) {
    FrameList frames = Numbered(2);
    const FrameList before = frames;
    for (const int number : {-1, 0, 3}) {
        SCOPED_TRACE(number);
        EXPECT_FALSE(frames.Contains(number));
        EXPECT_FALSE(frames.CopyFrame(number));
        EXPECT_FALSE(frames.DeleteFrame(number));
        EXPECT_EQ(frames, before);
    }
}

TEST(FrameList, DeleteFrameClosesTheGapInOrder) {
    struct Case {
        int deleted;
        std::vector<Colour> remaining;
    };
    const Case cases[] = {{1, {2, 3}}, {2, {1, 3}}, {3, {1, 2}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deleted);
        FrameList frames = Numbered(3);
        EXPECT_TRUE(frames.DeleteFrame(c.deleted));
        EXPECT_EQ(Colours(frames), c.remaining);
    }
}

TEST(FrameList, DeletingTheOnlyFrameEmptiesTheList) {
    FrameList frames;
    frames.NewFrame();
    EXPECT_TRUE(frames.DeleteFrame(1));
    EXPECT_EQ(frames.Count(), 0);
    EXPECT_FALSE(frames.DeleteFrame(1));
    EXPECT_TRUE(frames.NewFrame());
    EXPECT_EQ(frames.Count(), 1);
}

TEST(FrameList, ClearRemovesEveryFrame) {
    FrameList frames = Numbered(3);
    frames.Clear();
    EXPECT_EQ(frames, FrameList{});
}

TEST(FrameList, HoldsAtMost32767Frames) {
    FrameList frames;
    for (int count = 1; count <= 32767; ++count) {
        ASSERT_TRUE(frames.NewFrame()) << count;
    }
    EXPECT_FALSE(frames.NewFrame());
    EXPECT_FALSE(frames.CopyFrame(1));
    EXPECT_FALSE(frames.AppendFrame(DefaultFrame));
    EXPECT_EQ(frames.Count(), 32767);

    EXPECT_TRUE(frames.DeleteFrame(32767));
    EXPECT_TRUE(frames.CopyFrame(1));
    EXPECT_EQ(frames.Count(), 32767);
}

} // namespace
} // namespace vorlith
