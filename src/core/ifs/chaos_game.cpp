#include "core/ifs/chaos_game.h"

#include <climits>
#include <cmath>
#include <cstddef>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace vorlith {

namespace {

using WideMap = RunTable::WideMap;

constexpr double SingleMax = std::numeric_limits<float>::max();

// A step draws the point that was computed Lag steps before it, so that turning points into
// pixels never waits for the point's own chain of operations, which sets the pace of a run.
// The points in between wait in a ring.
constexpr std::size_t Lag = 32;
constexpr std::size_t RingSize = 2 * Lag;
constexpr std::size_t RingMask = RingSize - 1;

// Moves the point by the map of a row chosen at random and tells the row; false, leaving the
// point as it was, when the new point would lie beyond the range of single precision.
inline bool Step(Xoshiro256Plus& random, const WideMap* maps, std::size_t rows, float& x, float& y,
                 std::size_t& row) {
    row = ChooseRow(random.Next(), rows);
    const WideMap& map = maps[row];
    const double oldX = x;
    const double oldY = y;
    const double newX = map.VertexX + map.Vector1X * oldX + map.Vector2X * oldY;
    const double newY = map.VertexY + map.Vector1Y * oldX + map.Vector2Y * oldY;
    if (!(std::fabs(newX) <= SingleMax && std::fabs(newY) <= SingleMax)) [[unlikely]] {
        return false;
    }
    x = static_cast<float>(newX);
    y = static_cast<float>(newY);
    return true;
}

// The whole pixel of one coordinate: FrameToPixel's value rounded half to even, or INT_MIN when
// it has none (NaN, or beyond the range of int).
inline int WholePixel(float coordinate, double edge, double pixels, double span) {
    const double position = (static_cast<double>(coordinate) - edge) * pixels / span;
#if defined(__SSE2__)
    // The two instructions are defined for every value: beyond the range of single the first
    // gives infinity, and the second gives INT_MIN for infinity, NaN and anything beyond int.
    // Both round as the floating-point environment says, half to even unless someone changed it,
    // as FrameToPixel and std::nearbyint do.
    return _mm_cvtss_si32(_mm_cvtsd_ss(_mm_setzero_ps(), _mm_set_sd(position)));
#else
    if (!(std::fabs(position) < 1073741824.0)) {
        return INT_MIN;
    }
    return static_cast<int>(std::nearbyint(static_cast<float>(position)));
#endif
}

// Draws frame points into a RunTarget.
class Drawing {
public:
    explicit Drawing(const RunTarget& target)
        : words_(target.Picture.Words), stride_(target.Picture.Stride),
          width_(static_cast<unsigned>(target.Picture.Width)),
          height_(static_cast<unsigned>(target.Picture.Height)), left_(target.Mapping.Left),
          top_(target.Mapping.Top), mappingWidth_(target.Mapping.Width),
          mappingHeight_(target.Mapping.Height), widthSpan_(target.Mapping.WidthSpan),
          heightSpan_(target.Mapping.HeightSpan) {}

    void Plot(float x, float y, std::uint32_t word) const {
        const auto column = static_cast<unsigned>(WholePixel(x, left_, mappingWidth_, widthSpan_));
        const auto row = static_cast<unsigned>(WholePixel(y, top_, mappingHeight_, heightSpan_));
        if (column < width_ && row < height_) {
            words_[static_cast<std::ptrdiff_t>(row) * stride_ + column] = word;
        }
    }

private:
    std::uint32_t* words_;
    std::ptrdiff_t stride_;
    unsigned width_, height_; // of the picture; a negative size draws nothing
    double left_, top_, mappingWidth_, mappingHeight_, widthSpan_, heightSpan_;
};

// The run of RunSteps, drawing in rowWords[row] or, when OneWord, in word.
template <bool OneWord>
void Run(RunState& state, const RunTable& table, const RunTarget& target, std::uint64_t steps,
         const std::uint32_t* rowWords, std::uint32_t word) {
    if (table.Empty()) {
        return;
    }
    const Drawing drawing(target);
    const WideMap* maps = table.WideMaps().data();
    const std::size_t rows = table.Size();
    // In locals, so that the point and the generator live in registers.
    Xoshiro256Plus random = state.Random;
    float x = state.Point.X;
    float y = state.Point.Y;
    std::size_t row = 0;
    const auto restart = [&] {
        x = RunStartPoint.X;
        y = RunStartPoint.Y;
        state.WarmUpLeft = WarmUpSteps;
        ++state.Restarts;
    };

    while (steps > 0) {
        if (state.WarmUpLeft > 0) {
            --steps;
            if (Step(random, maps, rows, x, y, row)) {
                --state.WarmUpLeft;
            } else {
                restart();
            }
            continue;
        }

        // Before the ring fills, the steps find points that are NaN, which have no pixel.
        alignas(64) float ringX[RingSize];
        alignas(64) float ringY[RingSize];
        alignas(64) std::uint32_t ringWord[RingSize] = {};
        for (std::size_t i = 0; i < RingSize; ++i) {
            ringX[i] = std::numeric_limits<float>::quiet_NaN();
            ringY[i] = ringX[i];
        }
        std::uint64_t done = 0;
        bool left = false;
        for (; done < steps; ++done) {
            if (!Step(random, maps, rows, x, y, row)) [[unlikely]] {
                left = true;
                break;
            }
            const std::size_t slot = static_cast<std::size_t>(done) & RingMask;
            ringX[slot] = x;
            ringY[slot] = y;
            if constexpr (!OneWord) {
                ringWord[slot] = rowWords[row];
            }
            const std::size_t lagging = (slot + RingSize - Lag) & RingMask;
            drawing.Plot(ringX[lagging], ringY[lagging], OneWord ? word : ringWord[lagging]);
        }
        // The points still in the ring, oldest first.
        for (std::uint64_t i = done > Lag ? done - Lag : 0; i < done; ++i) {
            const std::size_t slot = static_cast<std::size_t>(i) & RingMask;
            drawing.Plot(ringX[slot], ringY[slot], OneWord ? word : ringWord[slot]);
        }
        steps -= done;
        if (left) {
            --steps;
            restart();
        }
    }

    state.Random = random;
    state.Point = {x, y};
}

} // namespace

void RunSteps(RunState& state, const RunTable& table, const RunTarget& target, std::uint64_t steps,
              std::optional<Colour> sameColour) {
    if (sameColour) {
        RunStepsInWord(state, table, target, steps, ToArgb32(*sameColour));
    } else {
        RunStepsInRowWords(state, table, target, steps, table.Words());
    }
}

void RunStepsInRowWords(RunState& state, const RunTable& table, const RunTarget& target,
                        std::uint64_t steps, std::span<const std::uint32_t> rowWords) {
    Run<false>(state, table, target, steps, rowWords.data(), 0);
}

void RunStepsInWord(RunState& state, const RunTable& table, const RunTarget& target,
                    std::uint64_t steps, std::uint32_t word) {
    Run<true>(state, table, target, steps, nullptr, word);
}

} // namespace vorlith
