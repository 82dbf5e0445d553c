#pragma once

#include <optional>

#include "core/escape/window_property.h"

namespace vorlith {

// The view inside the rectangle dragged from (anchorX, anchorY) to (cornerX, cornerY), pixels of
// a width x height client area. The rectangle may be dragged in any direction and reach beyond
// the client area; its shape is stretched to the window. The horizontal edges are computed in
// single precision, the vertical ones in double and stored in single. Nothing when a
// computation overflows.
std::optional<WindowProperty> ZoomIn(const WindowProperty& property, int anchorX, int anchorY,
                                     int cornerX, int cornerY, int width, int height);

// The view twice as wide and twice as high about the same centre, computed in double and
// stored in single. Nothing when an edge leaves the range of a single.
std::optional<WindowProperty> ZoomOut(const WindowProperty& property);

} // namespace vorlith
