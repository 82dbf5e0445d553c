#include "core/escape/png_file.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <zlib.h>

namespace vorlith {

namespace {

constexpr std::array<std::uint8_t, 8> Signature = {137, 'P', 'N', 'G', '\r', '\n', 26, '\n'};
constexpr std::size_t BytesPerPixel = 3;
// Compressed data is cut into chunks of at most this many bytes.
constexpr std::size_t ChunkBytes = std::size_t{1} << 20;

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value >> 24));
    bytes.push_back(static_cast<std::uint8_t>(value >> 16));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    bytes.push_back(static_cast<std::uint8_t>(value));
}

// A chunk: its length, its type, its data and the CRC of type and data.
void PutChunk(std::vector<std::uint8_t>& bytes, const char (&type)[5],
              std::span<const std::uint8_t> data) {
    Put32(bytes, static_cast<std::uint32_t>(data.size()));
    const std::size_t typeAt = bytes.size();
    bytes.insert(bytes.end(), type, type + 4);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const uLong crc = crc32_z(crc32_z(0, nullptr, 0), bytes.data() + typeAt, 4 + data.size());
    Put32(bytes, static_cast<std::uint32_t>(crc));
}

int Paeth(int left, int up, int upLeft) {
    const int estimate = left + up - upLeft;
    const int toLeft = std::abs(estimate - left);
    const int toUp = std::abs(estimate - up);
    const int toUpLeft = std::abs(estimate - upLeft);
    if (toLeft <= toUp && toLeft <= toUpLeft) {
        return left;
    }
    return toUp <= toUpLeft ? up : upLeft;
}

// Filters the row by one filter type into out, its type first, and returns the sum of the
// filtered bytes taken as signed, in magnitude. predict(left, up, upLeft) gives the prediction.
template <class Predict>
long Filter(std::uint8_t type, std::span<const std::uint8_t> row,
            std::span<const std::uint8_t> above, std::vector<std::uint8_t>& out, Predict predict) {
    out[0] = type;
    long sum = 0;
    for (std::size_t i = 0; i < row.size(); ++i) {
        const int left = i >= BytesPerPixel ? row[i - BytesPerPixel] : 0;
        const int upLeft = i >= BytesPerPixel ? above[i - BytesPerPixel] : 0;
        const auto value = static_cast<std::uint8_t>(row[i] - predict(left, above[i], upLeft));
        out[i + 1] = value;
        sum += std::abs(static_cast<int>(static_cast<std::int8_t>(value)));
    }
    return sum;
}

// The filtered row in best, its filter type first: of None, Sub, Up, Average and Paeth the one
// whose bytes, taken as signed, add up to the least in magnitude.
void FilterRow(std::span<const std::uint8_t> row, std::span<const std::uint8_t> above,
               std::vector<std::uint8_t>& best, std::vector<std::uint8_t>& trial) {
    long bestSum = Filter(0, row, above, best, [](int, int, int) { return 0; });
    const auto consider = [&](long sum) {
        if (sum < bestSum) {
            bestSum = sum;
            best.swap(trial);
        }
    };
    consider(Filter(1, row, above, trial, [](int left, int, int) { return left; }));
    consider(Filter(2, row, above, trial, [](int, int up, int) { return up; }));
    consider(Filter(3, row, above, trial, [](int left, int up, int) { return (left + up) / 2; }));
    consider(Filter(4, row, above, trial, Paeth));
}

// zlib's compression of the filtered rows.
class Compressor {
public:
    Compressor() {
        if (deflateInit(&stream_, Z_DEFAULT_COMPRESSION) != Z_OK) {
            throw std::bad_alloc();
        }
    }
    ~Compressor() { deflateEnd(&stream_); }
    Compressor(const Compressor&) = delete;
    Compressor& operator=(const Compressor&) = delete;

    void Add(std::span<const std::uint8_t> bytes, bool last) {
        stream_.next_in = const_cast<Bytef*>(bytes.data());
        stream_.avail_in = static_cast<uInt>(bytes.size());
        const int flush = last ? Z_FINISH : Z_NO_FLUSH;
        for (;;) {
            std::array<std::uint8_t, 1 << 16> buffer;
            stream_.next_out = buffer.data();
            stream_.avail_out = static_cast<uInt>(buffer.size());
            const int status = deflate(&stream_, flush);
            if (status == Z_STREAM_ERROR) {
                throw std::bad_alloc();
            }
            output_.insert(output_.end(), buffer.data(),
                           buffer.data() + (buffer.size() - stream_.avail_out));
            if (last ? status == Z_STREAM_END : stream_.avail_out != 0) {
                return;
            }
        }
    }

    const std::vector<std::uint8_t>& Output() const { return output_; }

private:
    z_stream stream_{};
    std::vector<std::uint8_t> output_;
};

} // namespace

std::vector<std::uint8_t> EncodePng(int width, int height, std::span<const Colour> pixels) {
    const auto columns = static_cast<std::size_t>(width);
    const auto rows = static_cast<std::size_t>(height);
    const std::size_t stride = BytesPerPixel * columns;

    std::vector<std::uint8_t> header;
    Put32(header, static_cast<std::uint32_t>(width));
    Put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, filters, no interlace

    Compressor compressor;
    std::vector<std::uint8_t> above(stride, 0); // the row above the first is all zeros
    std::vector<std::uint8_t> row(stride);
    std::vector<std::uint8_t> best(1 + stride);
    std::vector<std::uint8_t> trial(1 + stride);
    for (std::size_t y = 0; y < rows; ++y) {
        for (std::size_t x = 0; x < columns; ++x) {
            const Colour colour = pixels[y * columns + x];
            row[BytesPerPixel * x] = static_cast<std::uint8_t>(RedOf(colour));
            row[BytesPerPixel * x + 1] = static_cast<std::uint8_t>(GreenOf(colour));
            row[BytesPerPixel * x + 2] = static_cast<std::uint8_t>(BlueOf(colour));
        }
        FilterRow(row, above, best, trial);
        compressor.Add(best, y + 1 == rows);
        above.swap(row);
    }
    if (rows == 0) {
        compressor.Add({}, true);
    }

    const std::vector<std::uint8_t>& data = compressor.Output();
    std::vector<std::uint8_t> bytes(Signature.begin(), Signature.end());
    bytes.reserve(bytes.size() + 25 + data.size() + 12 * (data.size() / ChunkBytes + 1) + 12);
    PutChunk(bytes, "IHDR", header);
    for (std::size_t at = 0; at < data.size(); at += ChunkBytes) {
        PutChunk(bytes, "IDAT",
                 std::span(data).subspan(at, std::min(ChunkBytes, data.size() - at)));
    }
    PutChunk(bytes, "IEND", {});
    return bytes;
}

} // namespace vorlith
