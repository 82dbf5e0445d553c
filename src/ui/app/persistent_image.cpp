#include "ui/app/persistent_image.h"

#include <cstdlib>
#include <utility>

#include <QFont>
#include <QPainter>

#include "core/ifs/pixel_line.h"

namespace vorlith {

QRgb ToQRgb(Colour colour) {
    return ToArgb32(colour);
}

Colour FromQRgb(QRgb rgb) {
    return FromArgb32(rgb);
}

void PersistentImage::Resize(QSize size) {
    if (size == image_.size()) {
        return;
    }
    QImage grown(size.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
    grown.fill(Qt::black);
    if (!image_.isNull() && !grown.isNull()) {
        QPainter painter(&grown);
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(grown);
}

void PersistentImage::Release() {
    image_ = QImage();
}

void PersistentImage::Clear(Colour background) {
    image_.fill(ToQRgb(background));
}

Colour PersistentImage::PixelAt(int x, int y) const {
    return FromQRgb(image_.pixel(x, y));
}

void PersistentImage::SetPixel(int x, int y, Colour colour) {
    if (image_.valid(x, y)) {
        image_.setPixel(x, y, ToQRgb(colour));
    }
}

void PersistentImage::Combine(int x, int y, Colour colour) {
    if (!image_.valid(x, y)) {
        return;
    }
    QRgb* pixel = reinterpret_cast<QRgb*>(image_.scanLine(y)) + x;
    const QRgb source = ToQRgb(colour) & 0x00FFFFFFu;
    switch (penMode_) {
    case PenMode::Copy:
        *pixel = 0xFF000000u | source;
        break;
    case PenMode::Xor:
        *pixel = 0xFF000000u | ((*pixel ^ source) & 0x00FFFFFFu);
        break;
    case PenMode::NotXor:
        *pixel = 0xFF000000u | (~(*pixel ^ source) & 0x00FFFFFFu);
        break;
    }
}

void PersistentImage::Plot(int x, int y) {
    Combine(x, y, penColour_);
}

void PersistentImage::Line(int x1, int y1, int x2, int y2) {
    ForEachLinePixel(PixelSegment{x1, y1, x2, y2}, [this](int x, int y, int step) {
        if (penStyle_ == PenStyle::Solid || step % 2 == 0) {
            Plot(x, y);
        }
    });
}

void PersistentImage::RectangleOutline(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2), right = std::max(x1, x2);
    const int top = std::min(y1, y2), bottom = std::max(y1, y2);
    for (int x = left; x <= right; ++x) {
        Plot(x, top);
        if (bottom != top) {
            Plot(x, bottom);
        }
    }
    for (int y = top + 1; y < bottom; ++y) {
        Plot(left, y);
        if (right != left) {
            Plot(right, y);
        }
    }
}

void PersistentImage::FillRectangle(const QRect& rect, Colour colour) {
    const QRect clipped = rect.intersected(image_.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y) {
        for (int x = clipped.left(); x <= clipped.right(); ++x) {
            Combine(x, y, colour);
        }
    }
}

void PersistentImage::FillPolygon(const QPolygon& polygon, Colour colour) {
    QPainter painter(&image_);
    painter.setPen(QPen(QColor(ToQRgb(colour)), 0));
    painter.setBrush(QColor(ToQRgb(colour)));
    painter.drawPolygon(polygon, Qt::OddEvenFill);
}

void PersistentImage::DrawText(QPoint topLeft, const QString& text, const QFont& font) {
    QPainter painter(&image_);
    painter.setFont(font);
    painter.setPen(QColor(ToQRgb(penColour_)));
    const QFontMetrics metrics(font);
    painter.drawText(topLeft.x(), topLeft.y() + metrics.ascent(), text);
}

} // namespace vorlith
