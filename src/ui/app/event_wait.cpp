#include "ui/app/event_wait.h"

#include <QEventLoop>
#include <QTimer>

namespace vorlith {

void WaitUntilElapsed(const QElapsedTimer& start, qint64 milliseconds) {
    while (start.elapsed() < milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(static_cast<int>(milliseconds - start.elapsed()), Qt::PreciseTimer,
                           &loop, &QEventLoop::quit);
        loop.exec();
    }
}

} // namespace vorlith
