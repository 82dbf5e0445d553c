#include "ui/app/undo_history.h"

#include <QAction>
#include <QEvent>
#include <QKeySequence>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUndoCommand>
#include <QWidget>

namespace vorlith {

UndoHistory::UndoHistory(QWidget* window, std::function<bool()> mayStep)
    : window_(window), mayStep_(std::move(mayStep)), undo_(new QAction(this)),
      redo_(new QAction(this)) {
    undo_->setObjectName("mnuUndo");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    redo_->setObjectName("mnuRedo");
    redo_->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* action : {undo_, redo_}) {
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        window_->addAction(action);
    }
    connect(undo_, &QAction::triggered, this, &UndoHistory::Undo);
    connect(redo_, &QAction::triggered, this, &UndoHistory::Redo);
    connect(&stack_, &QUndoStack::indexChanged, this, &UndoHistory::ShowState);
    ShowState();
    window_->installEventFilter(this);
}

void UndoHistory::Push(QUndoCommand* step) {
    stack_.push(step);
}

void UndoHistory::Undo() {
    if (stack_.canUndo() && mayStep_()) {
        stack_.undo();
    }
}

void UndoHistory::Redo() {
    if (stack_.canRedo() && mayStep_()) {
        stack_.redo();
    }
}

void UndoHistory::ShowState() {
    undo_->setText(stack_.canUndo() ? "&Undo " + stack_.undoText() : "&Undo");
    undo_->setEnabled(stack_.canUndo());
    redo_->setText(stack_.canRedo() ? "Re&do " + stack_.redoText() : "Re&do");
    redo_->setEnabled(stack_.canRedo());
}

bool UndoHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched == window_ && event->type() == QEvent::ParentChange) {
        if (auto* sub = qobject_cast<QMdiSubWindow*>(window_->parentWidget())) {
            AddTo(sub);
        }
    }
    return false;
}

void UndoHistory::AddTo(QMdiSubWindow* sub) {
    if (sub == sub_) {
        return;
    }
    sub_ = sub;
    sub->addAction(undo_);
    sub->addAction(redo_);
    if (QMenu* menu = sub->systemMenu()) {
        menu->addSeparator();
        menu->addAction(undo_);
        menu->addAction(redo_);
    }
}

} // namespace vorlith
