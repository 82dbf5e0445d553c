#include "core/ifs/window_mapping.h"

#include <algorithm>
#include <cmath>

namespace vorlith {

namespace {

// The shorter side spans 4/3 units: the unit square with a margin of 1/6 unit on either side.
constexpr double ShortSpan = 4.0 / 3.0;
constexpr double FarMargin = 7.0 / 6.0;

// The near edge along the longer side, which centres the unit square across `pixels`.
float CentringEdge(int pixels, int unitPixels) {
    return static_cast<float>(-(static_cast<double>(pixels) - unitPixels) / (2.0 * unitPixels));
}

float LongSpan(int pixels, int unitPixels) {
    return static_cast<float>(static_cast<double>(pixels) / unitPixels);
}

} // namespace

std::optional<WindowMapping> MakeWindowMapping(int width, int height) {
    const int shorter = std::min(width, height);
    if (shorter <= 0) {
        return std::nullopt;
    }
    WindowMapping mapping;
    mapping.Width = width;
    mapping.Height = height;
    // Rounds half to even under the default rounding mode.
    mapping.UnitPixels = static_cast<int>(std::nearbyint(0.75 * shorter));
    if (height > width) {
        mapping.Left = static_cast<float>(FarMargin);
        mapping.WidthSpan = static_cast<float>(-ShortSpan);
        mapping.Top = CentringEdge(height, mapping.UnitPixels);
        mapping.HeightSpan = LongSpan(height, mapping.UnitPixels);
    } else {
        mapping.Top = static_cast<float>(FarMargin);
        mapping.HeightSpan = static_cast<float>(-ShortSpan);
        mapping.Left = CentringEdge(width, mapping.UnitPixels);
        mapping.WidthSpan = LongSpan(width, mapping.UnitPixels);
    }
    return mapping;
}

FramePoint PixelToFrame(const WindowMapping& mapping, PixelPoint pixel) {
    const double x =
        mapping.Left + static_cast<double>(pixel.X) * mapping.WidthSpan / mapping.Width;
    const double y =
        mapping.Top + static_cast<double>(pixel.Y) * mapping.HeightSpan / mapping.Height;
    return {static_cast<float>(x), static_cast<float>(y)};
}

PixelPoint FrameToPixel(const WindowMapping& mapping, FramePoint point) {
    const double px =
        (static_cast<double>(point.X) - mapping.Left) * mapping.Width / mapping.WidthSpan;
    const double py =
        (static_cast<double>(point.Y) - mapping.Top) * mapping.Height / mapping.HeightSpan;
    return {static_cast<float>(px), static_cast<float>(py)};
}

} // namespace vorlith
