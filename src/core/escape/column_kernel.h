#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "core/escape/window_property.h"

namespace vorlith {

enum class KernelKind {
    Plain, // EscapeCount pixel by pixel: the reference
    Fast,  // the same counts: Mandelbrot rows and columns in vector lanes, the mapping done once
};

// The escape counts of a view at one client size, computed a few columns at a time. Counts are
// 1 to 80; a fractal type other than the two known ones gives 0 (nothing to draw). Compute may be
// called from several threads at once.
class ColumnKernel {
public:
    ColumnKernel(const WindowProperty& property, int width, int height, KernelKind kind);

    int Width() const { return width_; }
    int Height() const { return height_; }

    // Fills counts with Height() counts of column first, row 0 (the top) first, then those of the
    // next column, for columnCount columns.
    void Compute(int first, int columnCount, std::span<std::uint8_t> counts) const;

    // Compute is fastest for whole multiples of this number of columns.
    int ColumnsPerCall() const { return columnsPerCall_; }

private:
    WindowProperty property_;
    int width_;
    int height_;
    KernelKind kind_;
    int columnsPerCall_ = 1;
    std::vector<float> columnX_; // the real part of every column
    std::vector<float> rowY_;    // the imaginary part of every row
};

// The counts of all columns: Height() counts of column 0, then of column 1, ...
std::vector<std::uint8_t> ComputeAllColumns(const ColumnKernel& kernel);

} // namespace vorlith
