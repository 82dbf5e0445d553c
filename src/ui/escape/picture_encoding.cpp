#include "ui/escape/picture_encoding.h"

#include <cstring>

#include <QBuffer>
#include <QImage>

#include "core/escape/bitmap_file.h"

namespace vorlith {

namespace {

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const Colour> pixels) {
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull()) {
        return {};
    }
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        const Colour* row =
            pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            line[x] = ToArgb32(row[x]);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        return {};
    }
    std::vector<std::uint8_t> file(static_cast<std::size_t>(bytes.size()));
    std::memcpy(file.data(), bytes.constData(), file.size());
    return file;
}

} // namespace

std::vector<std::uint8_t> EncodePicture(PictureFormat format, int width, int height,
                                        std::span<const Colour> pixels) {
    return format == PictureFormat::Png ? EncodePng(width, height, pixels)
                                        : EncodeBitmap(width, height, pixels);
}

} // namespace vorlith
