#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/ifs/window_mapping.h"

namespace vorlith {

// A whole pixel, as the corners of a filled polygon are given.
struct IntPixel {
    std::int32_t X = 0;
    std::int32_t Y = 0;

    friend bool operator==(const IntPixel&, const IntPixel&) = default;
};

// The triangle at the tip of an arrow: the tip, then the corners turned -16 and +16 degrees
// from the shaft. Its sides are 15 pixels long and it opens 32 degrees whatever the length of
// the arrow, so a short arrow's head reaches past its tail.
using HeadTriangle = std::array<IntPixel, 3>;

// An arrow in pixels: the shaft from Tail to Tip and the head at the Tip.
struct Arrow {
    PixelPoint Tail;
    PixelPoint Tip;
    HeadTriangle Head;
};

constexpr float HeadSide = 15.0f;
constexpr float HeadHalfAngle = 16.0f; // degrees

// The head of an arrow from `tail` to `tip`. Every point is rounded half to even; a point with
// a coordinate that does not fit in 32 bits is left at (0, 0).
HeadTriangle ArrowHeadTriangle(PixelPoint tail, PixelPoint tip);

// The arrow from frame point `from` to `to` through the mapping; none when the two ends are
// equal in frame coordinates, in which case nothing is drawn.
std::optional<Arrow> ArrowHead(const WindowMapping& mapping, FramePoint from, FramePoint to);

} // namespace vorlith
