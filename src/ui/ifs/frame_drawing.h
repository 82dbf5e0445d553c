#pragma once

#include "core/colour.h"
#include "core/ifs/ifs_frame.h"
#include "core/ifs/window_mapping.h"
#include "ui/app/persistent_image.h"

namespace vorlith {

// Drawing in frame coordinates into an IFS window's picture, through the window mapping that
// its last redraw set. The picture itself works in pixels: a pixel position is rounded to the
// nearest whole pixel, halves to the even neighbour (std::nearbyint in the default rounding
// mode).

// A line between two pixel positions with the picture's pen (colour, mode and style as they
// stand), both ends included. A line that reaches far beyond the picture is first cut to a
// margin around it, so that it costs no more than one that just leaves the picture; a line
// with an end that is not a finite number draws nothing.
void PixelLine(PersistentImage& picture, PixelPoint from, PixelPoint to);

// A line between two frame points in the given colour, with the picture's pen mode and style.
// The pen keeps the colour afterwards.
void FrameLine(PersistentImage& picture, const WindowMapping& mapping, FramePoint from,
               FramePoint to, Colour colour);

// The outline of the rectangle with corners at two frame points, in the given colour with the
// picture's pen mode and style; the corners lie within the picture. The pen keeps the colour.
void FrameRectangle(PersistentImage& picture, const WindowMapping& mapping, FramePoint corner1,
                    FramePoint corner2, Colour colour);

// An arrow from `from` to `to` in the given colour: the shaft with the picture's pen style and a
// filled head at `to`, 15 pixels long on each side and opening 32 degrees whatever the length of
// the arrow. An arrow of length 0 draws nothing and leaves the pen as it was; any other leaves
// the pen in copy mode and in the arrow's colour.
void DrawVector(PersistentImage& picture, const WindowMapping& mapping, FramePoint from,
                FramePoint to, Colour colour);

} // namespace vorlith
