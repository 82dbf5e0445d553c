#include "core/ifs/frame_handle.h"

#include <cmath>

namespace vorlith {

namespace {

bool IsNear(float x, float y, FramePoint point) {
    const float dx = x - point.X;
    const float dy = y - point.Y;
    return std::fabs(static_cast<double>(dx)) <= HandleReach &&
           std::fabs(static_cast<double>(dy)) <= HandleReach;
}

} // namespace

HandleHit FindHandle(const FrameList& frames, float x, float y) {
    for (int number = 1; number <= frames.Count(); ++number) {
        const IfsFrame& frame = frames.Frame(number);
        if (IsNear(x, y, frame.Vertex)) {
            return {number, FrameHandle::Vertex};
        }
        if (IsNear(x, y, frame.Point1)) {
            return {number, FrameHandle::Point1};
        }
        if (IsNear(x, y, frame.Point2)) {
            return {number, FrameHandle::Point2};
        }
    }
    return {};
}

} // namespace vorlith
