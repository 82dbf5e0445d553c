#pragma once

#include <functional>

#include <QObject>
#include <QPointer>
#include <QUndoStack>

class QAction;
class QMdiSubWindow;
class QUndoCommand;
class QWidget;

namespace vorlith {

// The undo history of a child window: the stack of its steps, and the two items that go back
// and forth along it. "Undo" has the key Ctrl+Z, "Redo" the keys Ctrl+Shift+Z and Ctrl+Y; the
// keys work while the focus is in the window or in the subwindow that holds it in the frame's
// workspace, so they reach the active child window only. The subwindow's system menu offers both
// items, named after the step they would undo or redo. The tool box and the popup menus do not
// offer them.
class UndoHistory : public QObject {
    Q_OBJECT
public:
    // `mayStep` tells whether undoing and redoing may act now; while it says no, both do nothing.
    UndoHistory(QWidget* window, std::function<bool()> mayStep);

    // Adds a step to the history, dropping the steps that had been undone; the stack calls the
    // step's redo at once.
    void Push(QUndoCommand* step);
    // Goes one step back or forth, if there is one and the window allows it now.
    void Undo();
    void Redo();

    const QUndoStack& Stack() const { return stack_; }
    QAction* UndoAction() const { return undo_; }
    QAction* RedoAction() const { return redo_; }

protected:
    // Follows the window into the subwindow that the workspace puts it in.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AddTo(QMdiSubWindow* sub);
    void ShowState();

    QWidget* window_;
    std::function<bool()> mayStep_;
    QUndoStack stack_;
    QAction* undo_;
    QAction* redo_;
    QPointer<QMdiSubWindow> sub_;
};

} // namespace vorlith
