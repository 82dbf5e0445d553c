#pragma once

#include "core/ifs/frame_list.h"

namespace vorlith {

// The points of a frame that the mouse can take hold of. Point1 and Point2 are numbered as
// their points.
enum class FrameHandle { Vertex = 0, Point1 = 1, Point2 = 2 };

// A handle found under the mouse; Frame is 0 when there is none.
struct HandleHit {
    int Frame = 0;
    FrameHandle Handle = FrameHandle::Vertex;

    friend bool operator==(const HandleHit&, const HandleHit&) = default;
};

// How far from a handle, in frame units along each axis, a position still counts as on it.
constexpr double HandleReach = 0.015;

// The first handle near the position (x, y) of frame coordinates: frames in ascending order
// from 1, and within a frame the Vertex, then Point1, then Point2. A position is near a point
// when it lies within HandleReach of it along both axes, boundary included, the differences
// taken in single precision.
HandleHit FindHandle(const FrameList& frames, float x, float y);

} // namespace vorlith
