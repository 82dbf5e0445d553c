#include "ui/ifs/frames_undo.h"

#include "ui/app/undo_history.h"
#include "ui/ifs/ifs_window.h"

namespace vorlith {

FramesEdit::FramesEdit(IfsWindow& window, const QString& text, FrameListChange change)
    : QUndoCommand(text), window_(window), change_(std::move(change)) {}

void FramesEdit::undo() {
    RevertChange(window_.Frames(), change_);
    window_.RedrawFrames();
}

void FramesEdit::redo() {
    if (done_) {
        done_ = false;
        return;
    }
    ApplyChange(window_.Frames(), change_);
    window_.RedrawFrames();
}

void RecordFramesEdit(UndoHistory& history, IfsWindow& window, const QString& text,
                      const FrameList& before) {
    FrameListChange change = CompareFrameLists(before, window.Frames());
    if (!change.Empty()) {
        history.Push(new FramesEdit(window, text, std::move(change)));
    }
}

} // namespace vorlith
