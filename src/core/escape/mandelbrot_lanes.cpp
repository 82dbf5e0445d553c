// The Mandelbrot iteration in vector lanes, compiled once for every instruction set Highway
// targets and picked when first called.
//
// The picture is cut into tiles of a few columns by a vector of rows. The columns of a tile are
// iterated side by side, so that the latency of one vector's chain of operations is hidden behind
// the others, until every point of the tile has escaped.
//
// The iteration mixes precisions exactly as MandelbrotCount does. The squares of two singles are
// exact in double, so the real part and the bail-out test run in double lanes; the imaginary part
// runs in single lanes with one rounding per operation. Nothing is fused: there are only separate
// multiplies and adds, and the core is built with -ffp-contract=off.

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/escape/mandelbrot_lanes.cpp"
#include "core/escape/mandelbrot_lanes.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>

#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/escape/escape_pixel.h"

HWY_BEFORE_NAMESPACE();
namespace vorlith {
namespace HWY_NAMESPACE {
namespace {

namespace hn = hwy::HWY_NAMESPACE;

using DoubleTag = hn::ScalableTag<double>;
using FloatTag = hn::Rebind<float, DoubleTag>; // as many single lanes as double lanes
using CountTag = hn::Rebind<std::uint8_t, DoubleTag>;

constexpr std::size_t MaxLanes = hn::MaxLanes(DoubleTag());

constexpr double Bound = 1e10;

// The columns of a tile. AVX-512 has registers for more of them than narrower sets.
constexpr std::size_t TileColumns = HWY_TARGET <= HWY_AVX3 ? 6 : 4;

// Passes between two tests whether the whole tile has escaped.
constexpr int PassesPerTest = 4;

// Iterates the tile of rows cy and of the columns whose real parts are cxWide and cxNarrow, and
// stores its counts in counts: a vector's lanes for each column, column after column.
void IterateTile(const hn::Vec<DoubleTag>* HWY_RESTRICT cxWide,
                 const hn::Vec<FloatTag>* HWY_RESTRICT cxNarrow, hn::Vec<FloatTag> cy,
                 std::uint8_t* HWY_RESTRICT counts) {
    const DoubleTag dd;
    const FloatTag df;
    const auto bound = hn::Set(dd, Bound);
    const auto one = hn::Set(dd, 1.0);

    hn::Vec<FloatTag> zx[TileColumns];
    hn::Vec<FloatTag> zy[TileColumns];
    hn::Mask<DoubleTag> inside[TileColumns];    // per lane: every test so far found it inside
    hn::Vec<DoubleTag> lastInside[TileColumns]; // per lane: the last pass whose test did
#pragma GCC unroll 8
    for (std::size_t k = 0; k < TileColumns; ++k) {
        zx[k] = cxNarrow[k];
        zy[k] = cy;
        inside[k] = hn::FirstN(dd, hn::Lanes(dd));
        lastInside[k] = hn::Zero(dd);
    }

    // One pass tests every lane, then steps every lane: a lane found outside goes on with values
    // that no longer matter (they may grow to infinity or NaN), and its lastInside stays.
    auto pass = hn::Zero(dd);
    const auto testAndStep = [&]() HWY_ATTR {
        pass = hn::Add(pass, one);
#pragma GCC unroll 8
        for (std::size_t k = 0; k < TileColumns; ++k) {
            const auto x = hn::PromoteTo(dd, zx[k]);
            const auto y = hn::PromoteTo(dd, zy[k]);
            const auto x2 = hn::Mul(x, x);
            const auto y2 = hn::Mul(y, y);
            inside[k] = hn::AndNot(hn::Gt(hn::Add(x2, y2), bound), inside[k]);
            lastInside[k] = hn::IfThenElse(inside[k], pass, lastInside[k]);
            const auto twiceX = hn::Add(zx[k], zx[k]);
            zy[k] = hn::Add(hn::Mul(twiceX, zy[k]), cy);
            zx[k] = hn::DemoteTo(df, hn::Add(hn::Sub(x2, y2), cxWide[k]));
        }
    };
    // MandelbrotCount tests at most 79 times; passes beyond are cut off by the count's limit.
    for (int passes = 0; passes < MaxEscapeCount - 1; passes += PassesPerTest) {
#pragma GCC unroll 4
        for (int i = 0; i < PassesPerTest; ++i) {
            testAndStep();
        }
        auto anyInside = inside[0];
#pragma GCC unroll 8
        for (std::size_t k = 1; k < TileColumns; ++k) {
            anyInside = hn::Or(anyInside, inside[k]);
        }
        if (hn::AllFalse(dd, anyInside)) {
            break;
        }
    }

    // The count is 1 + the number of passes found inside, at most 80.
    const hn::Rebind<std::int32_t, DoubleTag> di;
    const CountTag du;
    const auto most = hn::Set(dd, static_cast<double>(MaxEscapeCount));
#pragma GCC unroll 8
    for (std::size_t k = 0; k < TileColumns; ++k) {
        const auto count = hn::Min(hn::Add(lastInside[k], one), most);
        hn::StoreU(hn::DemoteTo(du, hn::DemoteTo(di, count)), du, counts + k * MaxLanes);
    }
}

} // namespace

void MandelbrotColumns(const float* cx, std::size_t columns, const float* cy, std::size_t rows,
                       std::uint8_t* counts) {
    const DoubleTag dd;
    const FloatTag df;
    const std::size_t lanes = hn::Lanes(dd);
    hn::Vec<DoubleTag> cxWide[TileColumns];
    hn::Vec<FloatTag> cxNarrow[TileColumns];
    HWY_ALIGN float tailRows[MaxLanes];
    HWY_ALIGN std::uint8_t tileCounts[TileColumns * MaxLanes];
    for (std::size_t first = 0; first < columns; first += TileColumns) {
        // Tiles short of columns repeat their last column, tiles short of rows their last row:
        // neither makes a tile iterate longer.
        const std::size_t tileColumns = std::min(TileColumns, columns - first);
        for (std::size_t k = 0; k < TileColumns; ++k) {
            const float x = cx[first + std::min(k, tileColumns - 1)];
            cxWide[k] = hn::Set(dd, static_cast<double>(x));
            cxNarrow[k] = hn::Set(df, x);
        }
        for (std::size_t row = 0; row < rows; row += lanes) {
            const std::size_t tileRows = std::min(lanes, rows - row);
            hn::Vec<FloatTag> cyLanes;
            if (tileRows == lanes) {
                cyLanes = hn::LoadU(df, cy + row);
            } else {
                for (std::size_t i = 0; i < lanes; ++i) {
                    tailRows[i] = cy[row + std::min(i, tileRows - 1)];
                }
                cyLanes = hn::Load(df, tailRows);
            }
            IterateTile(cxWide, cxNarrow, cyLanes, tileCounts);
            for (std::size_t k = 0; k < tileColumns; ++k) {
                std::uint8_t* column = counts + (first + k) * rows + row;
                if (tileRows == MaxLanes) {
                    std::memcpy(column, tileCounts + k * MaxLanes, MaxLanes);
                } else {
                    std::memcpy(column, tileCounts + k * MaxLanes, tileRows);
                }
            }
        }
    }
}

std::size_t TileWidth() {
    return TileColumns;
}

const char* TargetName() {
    return hwy::TargetName(HWY_TARGET);
}

} // namespace HWY_NAMESPACE
} // namespace vorlith
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace vorlith {

HWY_EXPORT(MandelbrotColumns);
HWY_EXPORT(TileWidth);
HWY_EXPORT(TargetName);

void MandelbrotColumnCounts(std::span<const float> cx, std::span<const float> cy,
                            std::span<std::uint8_t> counts) {
    HWY_DYNAMIC_DISPATCH(MandelbrotColumns)
    (cx.data(), cx.size(), cy.data(), cy.size(), counts.data());
}

std::size_t MandelbrotLanesColumns() {
    return HWY_DYNAMIC_DISPATCH(TileWidth)();
}

std::string MandelbrotLanesTarget() {
    return HWY_DYNAMIC_DISPATCH(TargetName)();
}

std::vector<std::int64_t> MandelbrotLanesTargets() {
    return hwy::SupportedAndGeneratedTargets();
}

} // namespace vorlith
#endif
