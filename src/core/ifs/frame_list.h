#pragma once

#include <cstddef>
#include <vector>

#include "core/ifs/ifs_frame.h"

namespace vorlith {

// The frame that NewFrame appends: the yellow square of side 0.25 centred in the picture,
// with Vector1 along +x and Vector2 along +y.
constexpr IfsFrame DefaultFrame{{0.375f, 0.375f}, {0.625f, 0.375f}, {0.375f, 0.625f}, Yellow};

// The frames of an IFS window in the order in which they were created or loaded, numbered from
// 1 to Count(). The count is a 16-bit signed number, so the list holds at most MaxCount frames;
// an addition beyond that is refused. Operations given a frame number outside 1 to Count() do
// nothing and return false.
class FrameList {
public:
    static constexpr int MaxCount = 32767;

    int Count() const { return static_cast<int>(frames_.size()); }
    bool Contains(int number) const { return number >= 1 && number <= Count(); }

    // Frame `number`, which must lie in 1 to Count().
    const IfsFrame& Frame(int number) const { return frames_[Index(number)]; }
    IfsFrame& Frame(int number) { return frames_[Index(number)]; }

    // Appends the frame as the new last one.
    bool AppendFrame(const IfsFrame& frame);

    // Appends DefaultFrame.
    bool NewFrame();

    // Appends an exact copy of frame `number`, lying on top of it.
    bool CopyFrame(int number);

    // Removes frame `number`; the frames after it move down by one, keeping their order.
    bool DeleteFrame(int number);

    void Clear() { frames_.clear(); }

    friend bool operator==(const FrameList&, const FrameList&) = default;

private:
    static std::size_t Index(int number) { return static_cast<std::size_t>(number - 1); }

    std::vector<IfsFrame> frames_;
};

} // namespace vorlith
