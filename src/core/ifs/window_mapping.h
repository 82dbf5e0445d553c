#pragma once

#include <optional>

#include "core/ifs/ifs_frame.h"

namespace vorlith {

// A position in the client area of a window, in pixels from its top-left corner.
struct PixelPoint {
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const PixelPoint&, const PixelPoint&) = default;
};

// How an IFS window shows frame coordinates in its client area of Width x Height pixels. The
// unit square is centred, UnitPixels on a side, and the shorter side spans 4/3 units. A wide or
// square window has x to the right and y up; a taller window shows the same picture turned by
// a half turn, x to the left and y down. Left and Top are the frame coordinates of the client
// area's left and top edges, WidthSpan and HeightSpan the signed extents across it.
struct WindowMapping {
    int Width = 0;
    int Height = 0;
    int UnitPixels = 0;
    float Left = 0.0f;
    float Top = 0.0f;
    float WidthSpan = 0.0f;
    float HeightSpan = 0.0f;

    friend bool operator==(const WindowMapping&, const WindowMapping&) = default;
};

// The mapping for a client area of width x height pixels; none when the shorter side has no
// pixels, in which case the window keeps its previous mapping and draws nothing. UnitPixels is
// 0.75 times the shorter side, rounded half to even; the edges and spans are computed in double
// and stored in single.
std::optional<WindowMapping> MakeWindowMapping(int width, int height);

// The frame point at a pixel position: (Left + px WidthSpan / Width, Top + py HeightSpan /
// Height), computed in double and stored in single.
FramePoint PixelToFrame(const WindowMapping& mapping, PixelPoint pixel);

// The pixel position of a frame point: ((x - Left) Width / WidthSpan, (y - Top) Height /
// HeightSpan), computed in double and stored in single.
PixelPoint FrameToPixel(const WindowMapping& mapping, FramePoint point);

} // namespace vorlith
