#pragma once

#include <QImage>
#include <QSize>

#include "core/escape/escape_pixel.h"
#include "core/escape/palette.h"
#include "ui/app/persistent_image.h"
#include "ui/app/shared_state.h"

// The picture the core computes pixel by pixel for a view and client size.
inline QImage CoreRendering(const vorlith::WindowProperty& property, QSize size) {
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int count = vorlith::EscapeCount(property, x, y, size.width(), size.height());
            image.setPixel(
                x, y, vorlith::ToQRgb(vorlith::EscapeCountColour(vorlith::EscapePalette, count)));
        }
    }
    return image;
}
