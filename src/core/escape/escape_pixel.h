#pragma once

#include "core/colour.h"
#include "core/escape/palette.h"
#include "core/escape/window_property.h"

namespace vorlith {

// What the per-pixel routines draw on: a client area measured afresh at every call, and one
// operation that sets a pixel.
class EscapeSurface {
public:
    virtual ~EscapeSurface() = default;
    virtual int ClientWidth() const = 0;
    virtual int ClientHeight() const = 0;
    virtual void SetPixel(int x, int y, Colour colour) = 0;
};

constexpr int MaxEscapeCount = 80; // at most 79 steps are taken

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

void MandelbrotPixel(EscapeSurface& surface, int x, int y, const Palette& palette,
                     const WindowProperty& property);
void CosineFractalPixel(EscapeSurface& surface, int x, int y, const Palette& palette,
                        const WindowProperty& property);

// Draws pixel (x, y) of the property's fractal; an unknown fractal type draws nothing.
void ComputeEscapePixel(EscapeSurface& surface, int x, int y, const Palette& palette,
                        const WindowProperty& property);

} // namespace vorlith
