#include "core/ifs/convergence_render.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "core/ifs/pixel_line.h"

namespace vorlith {

void DrawPieces(const PictureBuffer& picture, const WindowMapping& mapping,
                std::span<const ComposedFrame> pieces, std::span<const IfsFrame> frames) {
    for (const ComposedFrame& piece : pieces) {
        const std::uint32_t word = ToArgb32(frames[piece.Frame].Color);
        const PixelPoint vertex = FrameToPixel(mapping, piece.Vertex);
        const PixelPoint point1 = FrameToPixel(mapping, piece.Point1);
        const PixelPoint point2 = FrameToPixel(mapping, piece.Point2);
        const PixelPoint far = FrameToPixel(mapping, FarCorner(piece));
        DrawPixelLine(picture, vertex, point1, word);
        DrawPixelLine(picture, vertex, point2, word);
        DrawPixelLine(picture, point1, far, word);
        DrawPixelLine(picture, point2, far, word);
    }
}

std::vector<std::uint32_t> RenderConvergence(std::span<const IfsFrame> frames,
                                             ConvergeMethod method, int generation, int width,
                                             int height) {
    const std::optional<WindowMapping> mapping = MakeWindowMapping(width, height);
    if (!mapping) {
        return {};
    }
    std::vector<std::uint32_t> words(
        static_cast<std::size_t>(width) * static_cast<std::size_t>(height), ToArgb32(0));
    const int last = std::min(generation, ConvergeGenerations(frames.size()));
    if (last < 1) {
        return words;
    }
    std::vector<ComposedFrame> list = StartComposition(frames);
    for (int g = 1; g <= last; ++g) {
        list = NextGeneration(method, list, frames);
    }
    DrawPieces({words.data(), width, height, width}, *mapping, list, frames);
    return words;
}

} // namespace vorlith
