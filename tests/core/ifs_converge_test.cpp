#include <cmath>
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "core/ifs/converge.h"

namespace vorlith {
namespace {

TEST(Converge, GenerationsAreTheLargestPowerWithin1024) {
    const struct {
        std::size_t frames;
        int generations;
    } cases[] = {{0, 0},  {1, 10}, {2, 10}, {3, 6},  {4, 5},    {5, 4},    {6, 3},
                 {10, 3}, {11, 2}, {32, 2}, {33, 1}, {1024, 1}, {1025, 0}, {32767, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frames);
        EXPECT_EQ(ConvergeGenerations(c.frames), c.generations);
    }
}

// Two frames whose values and images are all exact in binary: A halves towards the origin, B
// quarters x and halves y from (0.5, 0.25).
const IfsFrame A{{0.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, 0.5f}, Rgb(255, 0, 0)};
const IfsFrame B{{0.5f, 0.25f}, {0.75f, 0.25f}, {0.5f, 0.75f}, Rgb(0, 0, 255)};
const std::vector<IfsFrame> TwoFrames = {A, B};

TEST(Converge, FirstGenerationByHand) {
    const std::vector<ComposedFrame> start = StartComposition(TwoFrames);
    ASSERT_EQ(start, (std::vector<ComposedFrame>{{A.Vertex, A.Point1, A.Point2, 0},
                                                 {B.Vertex, B.Point1, B.Point2, 1}}));
    // A o A, A o B, B o A, B o B as images of the unit square:
    const ComposedFrame aa{{0.0f, 0.0f}, {0.25f, 0.0f}, {0.0f, 0.25f}, 0};
    const ComposedFrame ab{{0.25f, 0.125f}, {0.375f, 0.125f}, {0.25f, 0.375f}, 0};
    const ComposedFrame ba{{0.5f, 0.25f}, {0.625f, 0.25f}, {0.5f, 0.5f}, 0};
    const ComposedFrame bb{{0.625f, 0.375f}, {0.6875f, 0.375f}, {0.625f, 0.625f}, 0};
    const auto coloured = [](ComposedFrame piece, std::size_t frame) {
        piece.Frame = frame;
        return piece;
    };
    // Converge1: piece j, frame k gives T_j o w_k in frame k's colour.
    EXPECT_EQ(NextGeneration(ConvergeMethod::Converge1, start, TwoFrames),
              (std::vector<ComposedFrame>{coloured(aa, 0), coloured(ab, 1), coloured(ba, 0),
                                          coloured(bb, 1)}));
    // Converge2: w_k o T_j in frame k's colour, so the piece inside B bears B's colour.
    EXPECT_EQ(NextGeneration(ConvergeMethod::Converge2, start, TwoFrames),
              (std::vector<ComposedFrame>{coloured(aa, 0), coloured(ba, 1), coloured(ab, 0),
                                          coloured(bb, 1)}));
}

// The image of the unit square under first o second o third (third applied first).
ComposedFrame Composed(const IfsFrame& first, const IfsFrame& second, const IfsFrame& third,
                       std::size_t colour) {
    const auto image = [&](FramePoint p) {
        return ApplyMap(first, ApplyMap(second, ApplyMap(third, p)));
    };
    return {image({0.0f, 0.0f}), image({1.0f, 0.0f}), image({0.0f, 1.0f}), colour};
}

// In generation 2 the piece at (a * 2 + b) * 2 + c is a o b o c in c's colour for Converge1 and
// c o b o a in c's colour for Converge2.
TEST(Converge, SecondGenerationComposesInOrder) {
    for (const ConvergeMethod method : {ConvergeMethod::Converge1, ConvergeMethod::Converge2}) {
        SCOPED_TRACE(static_cast<int>(method));
        std::vector<ComposedFrame> list = StartComposition(TwoFrames);
        list = NextGeneration(method, list, TwoFrames);
        list = NextGeneration(method, list, TwoFrames);
        ASSERT_EQ(list.size(), 8u);
        for (std::size_t a = 0; a < 2; ++a) {
            for (std::size_t b = 0; b < 2; ++b) {
                for (std::size_t c = 0; c < 2; ++c) {
                    const ComposedFrame expected =
                        method == ConvergeMethod::Converge1
                            ? Composed(TwoFrames[a], TwoFrames[b], TwoFrames[c], c)
                            : Composed(TwoFrames[c], TwoFrames[b], TwoFrames[a], c);
                    EXPECT_EQ(list[(a * 2 + b) * 2 + c], expected) << a << b << c;
                }
            }
        }
    }
}

TEST(Converge, EachGenerationMultipliesThePieces) {
    std::vector<IfsFrame> frames;
    for (const std::size_t count : {2u, 3u, 32u}) {
        SCOPED_TRACE(count);
        frames.assign(count, A);
        std::vector<ComposedFrame> list = StartComposition(frames);
        std::size_t expected = count;
        for (int g = 1; g <= ConvergeGenerations(count); ++g) {
            list = NextGeneration(ConvergeMethod::Converge2, list, frames);
            expected *= count; // count^(g + 1): 2048 for 2 frames, 2187 for 3, 32768 for 32
            EXPECT_EQ(list.size(), expected);
        }
    }
}

// Frames inside the unit square: a sheared, turned and mirrored triangle of three.
const std::vector<IfsFrame> Inside = {
    {{0.05f, 0.1f}, {0.45f, 0.15f}, {0.1f, 0.5f}, Rgb(255, 0, 0)},
    {{0.9f, 0.1f}, {0.9f, 0.5f}, {0.5f, 0.05f}, Rgb(0, 255, 0)},
    {{0.3f, 0.95f}, {0.7f, 0.9f}, {0.35f, 0.55f}, Rgb(0, 0, 255)},
};

// Whether p lies in the parallelogram of the frame, to within a rounding.
bool InFrame(const IfsFrame& frame, FramePoint p) {
    const double ax = Vector1(frame).X, ay = Vector1(frame).Y;
    const double bx = Vector2(frame).X, by = Vector2(frame).Y;
    const double dx = p.X - frame.Vertex.X, dy = p.Y - frame.Vertex.Y;
    const double det = ax * by - ay * bx;
    const double u = (dx * by - dy * bx) / det;
    const double v = (ax * dy - ay * dx) / det;
    constexpr double Slack = 1e-5;
    return u >= -Slack && u <= 1 + Slack && v >= -Slack && v <= 1 + Slack;
}

bool InItsFrame(const ComposedFrame& piece, const std::vector<IfsFrame>& frames) {
    const IfsFrame& frame = frames[piece.Frame];
    return InFrame(frame, piece.Vertex) && InFrame(frame, piece.Point1) &&
           InFrame(frame, piece.Point2) && InFrame(frame, FarCorner(piece));
}

TEST(Converge, Converge2PiecesLieInTheFrameOfTheirColour) {
    for (const ConvergeMethod method : {ConvergeMethod::Converge1, ConvergeMethod::Converge2}) {
        SCOPED_TRACE(static_cast<int>(method));
        std::vector<ComposedFrame> list = StartComposition(Inside);
        int outside = 0;
        for (int g = 1; g <= ConvergeGenerations(Inside.size()); ++g) {
            list = NextGeneration(method, list, Inside);
            for (const ComposedFrame& piece : list) {
                outside += InItsFrame(piece, Inside) ? 0 : 1;
            }
        }
        // Converge1 colours a piece by its innermost map, so the colours mix inside the frames.
        if (method == ConvergeMethod::Converge2) {
            EXPECT_EQ(outside, 0);
        } else {
            EXPECT_GT(outside, 0);
        }
    }
}

} // namespace
} // namespace vorlith
