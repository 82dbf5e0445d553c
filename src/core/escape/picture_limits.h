#pragma once

namespace vorlith {

// The largest pictures the tools compute: at most MaxPictureSide pixels a side, and at most
// MaxPicturePixels pixels in all (whose counts alone take 128 MiB).
constexpr int MaxPictureSide = 32767;
constexpr long long MaxPicturePixels = 1LL << 27;

} // namespace vorlith
