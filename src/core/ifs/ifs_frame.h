#pragma once

#include "core/colour.h"

namespace vorlith {

// A point in frame coordinates, the plane whose unit square is the whole picture.
struct FramePoint {
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

// One frame of an iterated function system: the parallelogram spanned from Vertex by the edge
// vectors to Point1 and Point2, standing for the affine map that carries the unit square onto it.
struct IfsFrame {
    FramePoint Vertex;
    FramePoint Point1;
    FramePoint Point2;
    Colour Color = 0;

    friend bool operator==(const IfsFrame&, const IfsFrame&) = default;
};

} // namespace vorlith
