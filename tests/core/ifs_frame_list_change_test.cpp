#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "core/ifs/frame_list_change.h"

namespace vorlith {
namespace {

// A frame told apart by its colour.
IfsFrame Coloured(Colour colour) {
    return {{0.0f, 0.0f}, {1.0f, 0.0f}, {0.0f, 1.0f}, colour};
}

FrameList Frames(std::vector<IfsFrame> frames) {
    FrameList list;
    for (const IfsFrame& frame : frames) {
        list.AppendFrame(frame);
    }
    return list;
}

bool SameBits(const FrameList& a, const FrameList& b) {
    if (a.Count() != b.Count()) {
        return false;
    }
    for (int number = 1; number <= a.Count(); ++number) {
        if (!SameBits(a.Frame(number), b.Frame(number))) {
            return false;
        }
    }
    return true;
}

const IfsFrame A = Coloured(1);
const IfsFrame B = Coloured(2);
const IfsFrame C = Coloured(3);
const IfsFrame D = Coloured(4);

IfsFrame WithVertexX(IfsFrame frame, float x) {
    frame.Vertex.X = x;
    return frame;
}

// Each edit gives the smallest run, and the change made forward and back gives each list
// exactly, bit for bit.
TEST(FrameListChange, EditsForwardAndBack) {
    struct Case {
        const char* Name;
        FrameList Before;
        FrameList After;
        int First;
        int Removed;
        int Inserted;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"nothing", Frames({A, B}), Frames({A, B}), 3, 0, 0},
        {"both empty", Frames({}), Frames({}), 1, 0, 0},
        {"new frame", Frames({A, B}), Frames({A, B, DefaultFrame}), 3, 0, 1},
        {"copy of the last frame", Frames({A, B}), Frames({A, B, B}), 3, 0, 1},
        {"delete in the middle", Frames({A, B, C}), Frames({A, C}), 2, 1, 0},
        {"delete one of two alike", Frames({A, A}), Frames({A}), 2, 1, 0},
        {"delete the only frame", Frames({A}), Frames({}), 1, 1, 0},
        {"one frame changed", Frames({A, B, C}), Frames({A, D, C}), 2, 1, 1},
        {"replaced by a file", Frames({A, B, C}), Frames({D, B}), 1, 3, 2},
        {"appended from a file", Frames({A, B}), Frames({A, B, A, B}), 3, 0, 2},
        {"loaded into an empty list", Frames({}), Frames({C, D}), 1, 0, 2},
        {"0 to -0", Frames({A}), Frames({WithVertexX(A, -0.0f)}), 1, 1, 1},
        {"NaN kept", Frames({WithVertexX(A, nan), B}), Frames({WithVertexX(A, nan), C}), 2, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const FrameListChange change = CompareFrameLists(c.Before, c.After);
        EXPECT_EQ(change.First, c.First);
        EXPECT_EQ(static_cast<int>(change.Removed.size()), c.Removed);
        EXPECT_EQ(static_cast<int>(change.Inserted.size()), c.Inserted);
        EXPECT_EQ(change.Empty(), c.Removed == 0 && c.Inserted == 0);

        FrameList frames = c.Before;
        EXPECT_TRUE(ApplyChange(frames, change));
        EXPECT_TRUE(SameBits(frames, c.After));
        EXPECT_TRUE(RevertChange(frames, change));
        EXPECT_TRUE(SameBits(frames, c.Before));
    }
}

// A list that does not hold what the change takes out stays as it is.
TEST(FrameListChange, RefusesAListItWasNotMadeFor) {
    const FrameListChange change = CompareFrameLists(Frames({A, B, C}), Frames({A, C}));
    for (const FrameList& other : {Frames({A}), Frames({A, C, C}), Frames({})}) {
        FrameList frames = other;
        EXPECT_FALSE(ApplyChange(frames, change));
        EXPECT_TRUE(SameBits(frames, other));
    }
    FrameList frames = Frames({A, B, C});
    EXPECT_FALSE(RevertChange(frames, change));
    EXPECT_TRUE(SameBits(frames, Frames({A, B, C})));
}

} // namespace
} // namespace vorlith
