#include "core/escape/window_property.h"

namespace vorlith {

void SetDefaultEdges(WindowProperty& property) {
    switch (property.FractalType) {
    case MandelbrotSet:
        // The singles nearest -11/6, 5/6, 23/24 and -23/24: a span of 8/3 by 23/12.
        property.Left = static_cast<float>(-11.0 / 6.0);
        property.Right = static_cast<float>(5.0 / 6.0);
        property.Top = static_cast<float>(23.0 / 24.0);
        property.Bottom = static_cast<float>(-23.0 / 24.0);
        break;
    case CosineFractal:
        property.Left = -2.0f;
        property.Right = 2.0f;
        property.Top = 2.0f;
        property.Bottom = -2.0f;
        break;
    default:
        break;
    }
}

WindowProperty DefaultView(std::int16_t fractalType) {
    WindowProperty property{fractalType};
    SetDefaultEdges(property);
    return property;
}

} // namespace vorlith
