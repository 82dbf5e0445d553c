#include "core/ifs/frame_list_change.h"

#include <algorithm>
#include <bit>
#include <cstdint>

namespace vorlith {

namespace {

bool SameBits(FramePoint a, FramePoint b) {
    return std::bit_cast<std::uint32_t>(a.X) == std::bit_cast<std::uint32_t>(b.X) &&
           std::bit_cast<std::uint32_t>(a.Y) == std::bit_cast<std::uint32_t>(b.Y);
}

// Replaces the run of `out` at frame `first` by `in`, when the list has `count` frames and holds
// `out` there.
bool Replace(FrameList& frames, int count, int first, const std::vector<IfsFrame>& out,
             const std::vector<IfsFrame>& in) {
    const int outCount = static_cast<int>(out.size());
    if (frames.Count() != count || first < 1 || first - 1 + outCount > count) {
        return false;
    }
    for (int i = 0; i < outCount; ++i) {
        if (!SameBits(frames.Frame(first + i), out[static_cast<std::size_t>(i)])) {
            return false;
        }
    }
    FrameList result;
    for (int number = 1; number < first; ++number) {
        result.AppendFrame(frames.Frame(number));
    }
    for (const IfsFrame& frame : in) {
        result.AppendFrame(frame);
    }
    for (int number = first + outCount; number <= frames.Count(); ++number) {
        result.AppendFrame(frames.Frame(number));
    }
    frames = std::move(result);
    return true;
}

} // namespace

bool SameBits(const IfsFrame& a, const IfsFrame& b) {
    return SameBits(a.Vertex, b.Vertex) && SameBits(a.Point1, b.Point1) &&
           SameBits(a.Point2, b.Point2) && a.Color == b.Color;
}

FrameListChange CompareFrameLists(const FrameList& before, const FrameList& after) {
    const int shorter = std::min(before.Count(), after.Count());
    int start = 0; // frames the same at the start of both
    while (start < shorter && SameBits(before.Frame(start + 1), after.Frame(start + 1))) {
        ++start;
    }
    int end = 0; // and at their end, not reaching into the start
    while (end < shorter - start &&
           SameBits(before.Frame(before.Count() - end), after.Frame(after.Count() - end))) {
        ++end;
    }
    FrameListChange change;
    change.First = start + 1;
    change.BeforeCount = before.Count();
    for (int number = start + 1; number <= before.Count() - end; ++number) {
        change.Removed.push_back(before.Frame(number));
    }
    for (int number = start + 1; number <= after.Count() - end; ++number) {
        change.Inserted.push_back(after.Frame(number));
    }
    return change;
}

bool ApplyChange(FrameList& frames, const FrameListChange& change) {
    return Replace(frames, change.BeforeCount, change.First, change.Removed, change.Inserted);
}

bool RevertChange(FrameList& frames, const FrameListChange& change) {
    const int afterCount = change.BeforeCount - static_cast<int>(change.Removed.size()) +
                           static_cast<int>(change.Inserted.size());
    return Replace(frames, afterCount, change.First, change.Inserted, change.Removed);
}

} // namespace vorlith
