#pragma once

#include <vector>

#include "core/ifs/frame_list.h"

namespace vorlith {

// What an edit did to a list of frames, as one run of frames replaced by another: from frame
// number First on, the list before, of BeforeCount frames, held Removed and the list after holds
// Inserted, and every frame before and after the run is the same in both. Frames count as the same
// only when every field has the same bits, so that a change between 0 and -0, or to a NaN, is a
// change too, and undoing it gives the bits back.
struct FrameListChange {
    int First = 1;
    int BeforeCount = 0;
    std::vector<IfsFrame> Removed;
    std::vector<IfsFrame> Inserted;

    // The two lists were the same.
    bool Empty() const { return Removed.empty() && Inserted.empty(); }
};

// The frames of both have the same bits in all seven fields.
bool SameBits(const IfsFrame& a, const IfsFrame& b);

// The change that makes `after` out of `before`: the shortest run between their common start
// and their common end.
FrameListChange CompareFrameLists(const FrameList& before, const FrameList& after);

// Makes the list after the change out of the list before it, or the other way round. A list
// that is not the one the change starts from (its count, or the frames the change takes out) is
// left as it is: false.
bool ApplyChange(FrameList& frames, const FrameListChange& change);
bool RevertChange(FrameList& frames, const FrameListChange& change);

} // namespace vorlith
