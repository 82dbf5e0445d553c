#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/ifs/ifs_frame.h"

namespace vorlith {

// Converging: the images of the whole picture under every composition of the frames' maps,
// generation after generation, as parallelograms. The window snapshots its frames when it starts
// and passes the snapshot to every call, so that an edit while it waits between generations
// changes nothing.

// One parallelogram: the image of the unit square under a composition of frame maps, in point
// form, drawn in the colour of frame Frame (an index into the snapshot, from 0).
struct ComposedFrame {
    FramePoint Vertex;
    FramePoint Point1;
    FramePoint Point2;
    std::size_t Frame = 0;

    friend bool operator==(const ComposedFrame&, const ComposedFrame&) = default;
};

// The far corner Q' = (P1.x - V.x + P2.x, P1.y - V.y + P2.y), in single precision.
FramePoint FarCorner(const ComposedFrame& piece);

// The window draws a piece as four solid lines in this order: V-P1, V-P2, P1-Q', P2-Q'.

// The number of generations for frameCount frames: the integer part of ln 1024 / ln N in double,
// the largest G with N^G <= 1024 (N = 2: 10, 3: 6, 4: 5, 5: 4, 6 to 10: 3, 11 to 32: 2, 33 to
// 1024: 1, more: 0). No frames give 0, and one frame, whose compositions never multiply, 10.
int ConvergeGenerations(std::size_t frameCount);

// Converge1 composes the frame's map first (the new piece is T_j o w_k, coloured by frame k);
// Converge2 composes it last (w_k o T_j, also coloured by frame k).
enum class ConvergeMethod { Converge1, Converge2 };

// The working list before the first generation: the frames themselves, frame k coloured by k.
std::vector<ComposedFrame> StartComposition(std::span<const IfsFrame> frames);

// The next generation of the working list: N times as many pieces, the piece at j * N + k (both
// from 0) made of piece j and frame k. Every new coordinate is computed in double from single
// operands and stored in single. Drawing the pieces in order is drawing the generation.
std::vector<ComposedFrame> NextGeneration(ConvergeMethod method,
                                          std::span<const ComposedFrame> list,
                                          std::span<const IfsFrame> frames);

} // namespace vorlith
