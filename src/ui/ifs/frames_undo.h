#pragma once

#include <QUndoCommand>

#include "core/ifs/frame_list_change.h"

namespace vorlith {

class IfsWindow;
class UndoHistory;

// An edit of an IFS window's frames as a step of its undo history. Undoing it gives the window
// back the frames it had before, redoing it the frames it had after, exactly, and either redraws
// the frames. A run under way goes on with the table it started with.
class FramesEdit : public QUndoCommand {
public:
    // The edit, carried out already, that made the window's frames out of `before`.
    FramesEdit(IfsWindow& window, const QString& text, FrameListChange change);

    void undo() override;
    void redo() override;

private:
    IfsWindow& window_;
    FrameListChange change_;
    bool done_ = true; // the history's first redo finds the edit done
};

// Adds the edit that made the window's frames out of `before` to the history; an edit that
// changed nothing is no step.
void RecordFramesEdit(UndoHistory& history, IfsWindow& window, const QString& text,
                      const FrameList& before);

} // namespace vorlith
