#include "ui/app/event_wait.h"

#include <QEvent>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vorlith {

namespace {

// Ends the loop once the window has handled an exposure that shows it: a widget paints itself
// while it handles its exposure, so the loop quits only after that.
class ExposureWatch : public QObject {
public:
    ExposureWatch(QWindow* window, QEventLoop* loop) : window_(window), loop_(loop) {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Expose) {
            QMetaObject::invokeMethod(
                loop_,
                [window = QPointer<QWindow>(window_), loop = loop_] {
                    if (!window || window->isExposed()) {
                        loop->quit();
                    }
                },
                Qt::QueuedConnection);
        }
        return false;
    }

private:
    QWindow* window_;
    QEventLoop* loop_;
};

} // namespace

void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds) {
    while (start.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(milliseconds - start.elapsed()), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        if (loop.exec() < 0) {
            return; // the program is ending, and its event loops no longer run
        }
    }
}

void WaitUntilExposed(QWidget* window, qint64 milliseconds) {
    QWindow* handle = window->windowHandle();
    if (!handle || !handle->isVisible() || handle->isExposed()) {
        return;
    }
    QEventLoop loop;
    const ExposureWatch watch(handle, &loop);
    // A window closed meanwhile will not come on the screen.
    QObject::connect(handle, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(static_cast<int>(milliseconds), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace vorlith
