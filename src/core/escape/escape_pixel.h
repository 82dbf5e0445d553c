#pragma once

#include "core/colour.h"
#include "core/escape/palette.h"
#include "core/escape/window_property.h"

namespace vorlith {

// The escape-time arithmetic pixel by pixel, exactly as the program defines it: the plain
// reference that the fast column kernel is tested against, bit for bit.

struct ComplexPoint {
    float X = 0.0f;
    float Y = 0.0f;
};

// Pixel (x, y) of a width x height client area as a point of the plane: row 0 is the Top edge,
// columns grow towards Right. Evaluated in double precision, held in single.
ComplexPoint PixelToPoint(const WindowProperty& property, int x, int y, int width, int height);

// Escape counts, 1 to 80, of the point c.
int MandelbrotCount(ComplexPoint c);
int CosineCount(ComplexPoint c);

// The escape count of pixel (x, y) for the property's fractal; 0 for an unknown fractal type.
int EscapeCount(const WindowProperty& property, int x, int y, int width, int height);

} // namespace vorlith
