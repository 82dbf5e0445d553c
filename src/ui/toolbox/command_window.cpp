#include "ui/toolbox/command_window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QPainter>
#include <QPointer>

#include "ui/app/fractals_frame.h"

namespace vorlith {

CommandWindow::CommandWindow(QWidget* parent) : QWidget(parent) {
    timer2_.setObjectName("Timer2");
    timer2_.setSingleShot(true);
    timer2_.setInterval(1);
    connect(&timer2_, &QTimer::timeout, this, &CommandWindow::RunCommandTick);
}

void CommandWindow::Post(const QString& word) {
    tag_ = word;
    timer2_.start();
}

void CommandWindow::RunCommandTick() {
    timer2_.stop();
    CommandTick();
}

void CommandWindow::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), Qt::black);
    painter.drawImage(event->rect().topLeft(), picture_.Image(), event->rect());
}

void CommandWindow::closeEvent(QCloseEvent* event) {
    timer2_.stop();
    Unload();
    picture_.Release();
    event->accept();
    // A closed window's object stays in the program's window lists; it leaves the workspace
    // once the subwindow around it has finished closing, and is kept by the frame from then on.
    QPointer<CommandWindow> self(this);
    QTimer::singleShot(0, [self] {
        FractalsFrame* frame = FractalsFrame::Instance();
        if (!self || !frame) {
            return;
        }
        frame->Workspace()->removeSubWindow(self);
        self->hide();
        self->setParent(frame, Qt::Widget);
        self->hide();
    });
}

void PostCommand(QWidget* window, const QString& word) {
    if (auto* target = qobject_cast<CommandWindow*>(window)) {
        target->Post(word);
    }
}

} // namespace vorlith
