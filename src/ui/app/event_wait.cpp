#include "ui/app/event_wait.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace vorlith {

void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds) {
    while (start.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(milliseconds - start.elapsed()), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

void WaitUntilExposed(QWidget* window, int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    const QPointer<QWidget> shown(window);
    auto exposed = [&shown] {
        return !shown || !shown->isVisible() ||
               (shown->windowHandle() && shown->windowHandle()->isExposed());
    };
    while (!exposed() && waited.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents);
    }
}

} // namespace vorlith
