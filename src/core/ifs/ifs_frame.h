#pragma once

#include "core/colour.h"

namespace vorlith {

// A point in frame coordinates, the plane whose unit square is the whole picture.
struct FramePoint {
    float X = 0.0f;
    float Y = 0.0f;

    friend bool operator==(const FramePoint&, const FramePoint&) = default;
};

// Component-wise sum and difference, in single precision.
constexpr FramePoint operator+(FramePoint a, FramePoint b) {
    return {a.X + b.X, a.Y + b.Y};
}
constexpr FramePoint operator-(FramePoint a, FramePoint b) {
    return {a.X - b.X, a.Y - b.Y};
}

// One frame of an iterated function system: the parallelogram spanned from Vertex by the edge
// vectors to Point1 and Point2, standing for the affine map that carries the unit square onto it.
struct IfsFrame {
    FramePoint Vertex;
    FramePoint Point1;
    FramePoint Point2;
    Colour Color = 0;

    friend bool operator==(const IfsFrame&, const IfsFrame&) = default;
};

// The edge vectors Point1 - Vertex and Point2 - Vertex, in single precision.
FramePoint Vector1(const IfsFrame& frame);
FramePoint Vector2(const IfsFrame& frame);

// The fourth corner, Point1 + Point2 - Vertex, reached as Point2 + Vector1 in single precision.
FramePoint FarCorner(const IfsFrame& frame);

// The frame's map: (x, y) -> Vertex + Vector1 * x + Vector2 * y, with the edge vectors in
// single precision, every product and sum in double precision and the result stored in single.
// (0, 0) goes to the Vertex, (1, 0) to Point1, (0, 1) to Point2.
FramePoint ApplyMap(const IfsFrame& frame, FramePoint point);

} // namespace vorlith
