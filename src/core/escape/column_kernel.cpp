#include "core/escape/column_kernel.h"

#include <algorithm>
#include <cstddef>

#include "core/escape/escape_pixel.h"
#include "core/escape/mandelbrot_lanes.h"

namespace vorlith {

ColumnKernel::ColumnKernel(const WindowProperty& property, int width, int height, KernelKind kind)
    : property_(property), width_(std::max(width, 0)), height_(std::max(height, 0)), kind_(kind) {
    if (kind_ == KernelKind::Plain || width_ == 0 || height_ == 0) {
        return;
    }
    // The real part depends on the column alone and the imaginary part on the row alone.
    columnX_.resize(static_cast<std::size_t>(width_));
    for (int column = 0; column < width_; ++column) {
        columnX_[static_cast<std::size_t>(column)] =
            PixelToPoint(property_, column, 0, width_, height_).X;
    }
    rowY_.resize(static_cast<std::size_t>(height_));
    for (int row = 0; row < height_; ++row) {
        rowY_[static_cast<std::size_t>(row)] = PixelToPoint(property_, 0, row, width_, height_).Y;
    }
    if (property_.FractalType == MandelbrotSet) {
        columnsPerCall_ = static_cast<int>(MandelbrotLanesColumns());
    }
}

void ColumnKernel::Compute(int first, int columnCount, std::span<std::uint8_t> counts) const {
    const auto rows = static_cast<std::size_t>(height_);
    const auto columns = static_cast<std::size_t>(columnCount);
    if (kind_ == KernelKind::Plain) {
        for (std::size_t j = 0; j < columns; ++j) {
            const int column = first + static_cast<int>(j);
            for (std::size_t row = 0; row < rows; ++row) {
                counts[j * rows + row] = static_cast<std::uint8_t>(
                    EscapeCount(property_, column, static_cast<int>(row), width_, height_));
            }
        }
        return;
    }
    if (rows == 0) {
        return;
    }
    const auto columnX = std::span(columnX_).subspan(static_cast<std::size_t>(first), columns);
    switch (property_.FractalType) {
    case MandelbrotSet:
        MandelbrotColumnCounts(columnX, rowY_, counts.first(columns * rows));
        break;
    case CosineFractal:
        for (std::size_t j = 0; j < columns; ++j) {
            for (std::size_t row = 0; row < rows; ++row) {
                counts[j * rows + row] =
                    static_cast<std::uint8_t>(CosineCount({columnX[j], rowY_[row]}));
            }
        }
        break;
    default:
        std::fill_n(counts.begin(), columns * rows, std::uint8_t{0});
        break;
    }
}

std::vector<std::uint8_t> ComputeAllColumns(const ColumnKernel& kernel) {
    std::vector<std::uint8_t> counts(static_cast<std::size_t>(kernel.Width()) *
                                     static_cast<std::size_t>(kernel.Height()));
    kernel.Compute(0, kernel.Width(), counts);
    return counts;
}

} // namespace vorlith
