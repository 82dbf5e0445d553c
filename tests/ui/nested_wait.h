#pragma once

// Acting on a popup menu or a modal dialog from inside the nested event loop that shows it.

#include <functional>
#include <memory>

#include <QApplication>
#include <QTimer>
#include <QWidget>

// Once a widget of type T is the active popup or the active modal window, runs the action on it,
// once. The returned timer polls every few milliseconds for at most two seconds; it stops when
// the caller lets it go, so a widget that never shows leaves nothing behind.
template <class T>
std::unique_ptr<QTimer> WhenShown(std::function<void(T*)> act) {
    auto timer = std::make_unique<QTimer>();
    timer->setInterval(5);
    QTimer* poll = timer.get();
    auto ticks = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, ticks, act = std::move(act)] {
        T* shown = qobject_cast<T*>(QApplication::activePopupWidget());
        if (!shown) {
            shown = qobject_cast<T*>(QApplication::activeModalWidget());
        }
        if (shown) {
            poll->stop();
            act(shown);
        } else if (++*ticks > 400) {
            poll->stop();
        }
    });
    poll->start();
    return timer;
}
