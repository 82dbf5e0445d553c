#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/ifs/converge.h"
#include "core/ifs/ifs_frame.h"
#include "core/ifs/picture_buffer.h"
#include "core/ifs/window_mapping.h"

namespace vorlith {

// Draws the pieces in order, each as four solid lines V-P1, V-P2, P1-Q', P2-Q' in the colour of
// its frame of `frames`, copied, through the mapping. A window that draws a generation in slices
// passes consecutive parts of the list: the picture is the same as drawing it whole.
void DrawPieces(const PictureBuffer& picture, const WindowMapping& mapping,
                std::span<const ComposedFrame> pieces, std::span<const IfsFrame> frames);

// Generation `generation` of the method's convergence, on black, through the mapping of an IFS
// window of width x height pixels: the last generation, ConvergeGenerations, when generation is
// larger, and black alone when it is below 1. Height rows of width words (ToArgb32); none when
// either side is not positive.
std::vector<std::uint32_t> RenderConvergence(std::span<const IfsFrame> frames,
                                             ConvergeMethod method, int generation, int width,
                                             int height);

} // namespace vorlith
