#include "core/ifs/arrow_head.h"

#include <cmath>

#include "core/ifs/geometry_vector.h"

namespace vorlith {

namespace {

// The whole pixel nearest to (x, y), halves to even under the default rounding mode; (0, 0)
// when a coordinate is out of the 32-bit range or not a number.
IntPixel ToIntPixel(float x, float y) {
    constexpr double Lowest = -2147483648.0;
    constexpr double Highest = 2147483647.0;
    const double rx = std::nearbyint(static_cast<double>(x));
    const double ry = std::nearbyint(static_cast<double>(y));
    if (!(rx >= Lowest && rx <= Highest && ry >= Lowest && ry <= Highest)) {
        return {};
    }
    return {static_cast<std::int32_t>(rx), static_cast<std::int32_t>(ry)};
}

IntPixel HeadCorner(const Vector& back, PixelPoint tip, float degrees) {
    Vector side = RotateVector(back, degrees);
    NormalizeVector(side);
    side = ScaleVector(side, HeadSide);
    return ToIntPixel(tip.X + side.X, tip.Y + side.Y);
}

} // namespace

HeadTriangle ArrowHeadTriangle(PixelPoint tail, PixelPoint tip) {
    const Vector back{tail.X - tip.X, tail.Y - tip.Y, 0.0f, 0.0f};
    return {ToIntPixel(tip.X, tip.Y), HeadCorner(back, tip, -HeadHalfAngle),
            HeadCorner(back, tip, HeadHalfAngle)};
}

std::optional<Arrow> ArrowHead(const WindowMapping& mapping, FramePoint from, FramePoint to) {
    if (to.X - from.X == 0.0f && to.Y - from.Y == 0.0f) {
        return std::nullopt;
    }
    const PixelPoint tail = FrameToPixel(mapping, from);
    const PixelPoint tip = FrameToPixel(mapping, to);
    return Arrow{tail, tip, ArrowHeadTriangle(tail, tip)};
}

} // namespace vorlith
