#include "core/ifs/converge.h"

#include <cmath>

namespace vorlith {

namespace {

// A piece as the frame whose map carries the unit square onto it.
IfsFrame AsFrame(const ComposedFrame& piece) {
    return {piece.Vertex, piece.Point1, piece.Point2, 0};
}

} // namespace

FramePoint FarCorner(const ComposedFrame& piece) {
    return {piece.Point1.X - piece.Vertex.X + piece.Point2.X,
            piece.Point1.Y - piece.Vertex.Y + piece.Point2.Y};
}

int ConvergeGenerations(std::size_t frameCount) {
    if (frameCount == 0) {
        return 0;
    }
    if (frameCount == 1) {
        return 10;
    }
    return static_cast<int>(std::log(1024.0) / std::log(static_cast<double>(frameCount)));
}

std::vector<ComposedFrame> StartComposition(std::span<const IfsFrame> frames) {
    std::vector<ComposedFrame> list;
    list.reserve(frames.size());
    for (std::size_t k = 0; k < frames.size(); ++k) {
        list.push_back({frames[k].Vertex, frames[k].Point1, frames[k].Point2, k});
    }
    return list;
}

std::vector<ComposedFrame> NextGeneration(ConvergeMethod method,
                                          std::span<const ComposedFrame> list,
                                          std::span<const IfsFrame> frames) {
    std::vector<ComposedFrame> next;
    next.reserve(list.size() * frames.size());
    for (const ComposedFrame& piece : list) {
        const IfsFrame outer = AsFrame(piece);
        for (std::size_t k = 0; k < frames.size(); ++k) {
            const IfsFrame& frame = frames[k];
            if (method == ConvergeMethod::Converge1) {
                // The piece's map applied to frame k's points: T_j o w_k.
                next.push_back({ApplyMap(outer, frame.Vertex), ApplyMap(outer, frame.Point1),
                                ApplyMap(outer, frame.Point2), k});
            } else {
                // Frame k's map applied to the piece's points: w_k o T_j.
                next.push_back({ApplyMap(frame, piece.Vertex), ApplyMap(frame, piece.Point1),
                                ApplyMap(frame, piece.Point2), k});
            }
        }
    }
    return next;
}

} // namespace vorlith
