#include "core/ifs/frame_list.h"

#include <cstddef>
#include <iterator>

namespace vorlith {

bool FrameList::AppendFrame(const IfsFrame& frame) {
    if (Count() >= MaxCount) {
        return false;
    }
    frames_.push_back(frame);
    return true;
}

bool FrameList::NewFrame() {
    return AppendFrame(DefaultFrame);
}

bool FrameList::CopyFrame(int number) {
    if (!Contains(number)) {
        return false;
    }
    // A copy first: the append may move the frames.
    const IfsFrame copy = Frame(number);
    return AppendFrame(copy);
}

bool FrameList::DeleteFrame(int number) {
    if (!Contains(number)) {
        return false;
    }
    frames_.erase(std::next(frames_.begin(), static_cast<std::ptrdiff_t>(Index(number))));
    return true;
}

} // namespace vorlith
