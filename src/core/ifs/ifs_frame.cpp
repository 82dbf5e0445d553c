#include "core/ifs/ifs_frame.h"

namespace vorlith {

FramePoint Vector1(const IfsFrame& frame) {
    return frame.Point1 - frame.Vertex;
}

FramePoint Vector2(const IfsFrame& frame) {
    return frame.Point2 - frame.Vertex;
}

FramePoint FarCorner(const IfsFrame& frame) {
    return frame.Point2 + Vector1(frame);
}

FramePoint ApplyMap(const IfsFrame& frame, FramePoint point) {
    const FramePoint first = Vector1(frame);
    const FramePoint second = Vector2(frame);
    const double x = point.X;
    const double y = point.Y;
    const double mappedX = static_cast<double>(frame.Vertex.X) + first.X * x + second.X * y;
    const double mappedY = static_cast<double>(frame.Vertex.Y) + first.Y * x + second.Y * y;
    return {static_cast<float>(mappedX), static_cast<float>(mappedY)};
}

} // namespace vorlith
