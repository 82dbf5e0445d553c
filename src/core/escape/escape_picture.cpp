#include "core/escape/escape_picture.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

#include "core/escape/palette.h"
#include "core/escape/render_job.h"

namespace vorlith {

namespace {

constexpr std::size_t BandColumns = 64;

} // namespace

std::vector<Colour> EscapePicture(const EscapeRenderJob& job, const Palette& palette) {
    const auto columns = static_cast<std::size_t>(job.Width());
    const auto rows = static_cast<std::size_t>(job.Height());
    std::array<Colour, MaxEscapeCount + 1> colours{};
    for (int count = 0; count <= MaxEscapeCount; ++count) {
        colours[static_cast<std::size_t>(count)] = EscapeCountColour(palette, count);
    }
    std::vector<Colour> pixels(columns * rows);
    // A band of columns at a time, row by row across it, so that the picture is written in
    // runs along its rows.
    for (std::size_t first = 0; first < columns; first += BandColumns) {
        const std::size_t end = std::min(first + BandColumns, columns);
        std::array<const std::uint8_t*, BandColumns> counts{};
        for (std::size_t x = first; x < end; ++x) {
            counts[x - first] = job.Counts(static_cast<int>(x));
        }
        for (std::size_t y = 0; y < rows; ++y) {
            Colour* line = pixels.data() + y * columns;
            for (std::size_t x = first; x < end; ++x) {
                line[x] = colours[counts[x - first][y]];
            }
        }
    }
    return pixels;
}

} // namespace vorlith
