#include "ui/app/window_helpers.h"

#include <cstdlib>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "ui/app/twips.h"

namespace vorlith {

namespace {

// The caption bar and borders around a window's client area as the window system reports them
// now; none before the window manager has framed the window.
QMargins ReportedFrameMargins(const QWidget* window) {
    if (window->testAttribute(Qt::WA_WState_Created)) {
        if (const QWindow* handle = window->windowHandle()) {
            return handle->frameMargins();
        }
    }
    return {};
}

// A caption bar and borders as a window manager draws them: none negative, none of a size that
// only a geometry caught between two updates shows. Nor a frame that reaches beyond the window
// on the right or below but not on the left or above: the window manager has taken the window
// into its frame and not yet moved it to its place there.
bool Plausible(QMargins frame) {
    constexpr int Largest = 100;
    const bool halfMade =
        frame.left() == 0 && frame.top() == 0 && (frame.right() != 0 || frame.bottom() != 0);
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           frame.left() < Largest && frame.top() < Largest && frame.right() < Largest &&
           frame.bottom() < Largest && !halfMade;
}

// The frame that the window system reports for the window once the window manager has made it;
// none before.
QMargins KnownFrameMargins(const QWidget* window) {
    const QMargins reported = ReportedFrameMargins(window);
    return Plausible(reported) ? reported : QMargins();
}

// Moves a window so that its outer frame, of the given caption bar and borders, begins at outer.
// A native window is moved by its client area, since the window system's idea of its frame may
// lag behind the frame; one not made yet is placed by its frame when it is made.
void MoveFrameTo(QWidget* window, QPoint outer, QMargins frame) {
    if (window->testAttribute(Qt::WA_WState_Created)) {
        window->setGeometry(QRect(outer + QPoint(frame.left(), frame.top()), window->size()));
    } else {
        window->move(outer);
    }
}

// Places a window again once the window manager has framed it, when it does not stand where its
// real frame puts it. The frame is looked at as the window comes on the screen and moves, and
// every few milliseconds for a while, since a frame that the window manager completes without
// moving the window brings no event.
class FramedPlacement : public QObject {
public:
    FramedPlacement(QWidget* window, std::function<QPoint(QSize)> place)
        : QObject(window), window_(window), place_(std::move(place)) {
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle()) {
            handle->installEventFilter(this);
        }
        timer_.setInterval(PollMilliseconds);
        connect(&timer_, &QTimer::timeout, this, [this] {
            if (++polls_ >= PollLimit) {
                Finish();
            } else {
                Check();
            }
        });
        timer_.start();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::Move || type == QEvent::Expose || type == QEvent::Show) {
            Check();
        }
        return false;
    }

private:
    static constexpr int PollMilliseconds = 20;
    static constexpr int PollLimit = 100;

    void Check() {
        const QMargins framed = KnownFrameMargins(window_);
        if (framed.isNull()) {
            return; // not framed yet, or the window system is half-way through it
        }
        const QPoint wanted = place_(window_->size().grownBy(framed));
        if (window_->geometry().topLeft() != wanted + QPoint(framed.left(), framed.top())) {
            MoveFrameTo(window_, wanted, framed);
        }
        Finish();
    }

    void Finish() {
        timer_.stop();
        window_->removeEventFilter(this);
        if (QWindow* handle = window_->windowHandle()) {
            handle->removeEventFilter(this);
        }
        deleteLater();
    }

    QWidget* window_;
    std::function<QPoint(QSize)> place_;
    QTimer timer_;
    int polls_ = 0;
};

QRect ScreenArea(const QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen->geometry();
}

} // namespace

QMargins ExpectedFrameMargins(const QWidget* window) {
    if (window->windowFlags() & Qt::FramelessWindowHint) {
        return {};
    }
    const QMargins own = KnownFrameMargins(window);
    if (!own.isNull()) {
        return own;
    }
    // Not framed yet: the window manager frames the program's windows alike, so another window
    // that has its frame tells. A maximised window may have lost its borders.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() &&
            !(other->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QMargins framed = KnownFrameMargins(other);
            if (!framed.isNull()) {
                return framed;
            }
        }
    }
    return {};
}

void PlaceWindowFrame(QWidget* window, const std::function<QPoint(QSize)>& place) {
    const bool framed = !KnownFrameMargins(window).isNull();
    const QMargins assumed = ExpectedFrameMargins(window);
    MoveFrameTo(window, place(window->size().grownBy(assumed)), assumed);
    if (!framed && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        window->winId(); // the native window, whose coming on the screen tells the frame
        new FramedPlacement(window, place);
    }
}

void CenterForm(QWidget* form) {
    const QRect area = ScreenArea(form);
    PlaceWindowFrame(form, [area](QSize outer) {
        return QPoint(area.left() + (area.width() - outer.width()) / 2,
                      area.top() + (area.height() - outer.height()) / 2);
    });
}

void ShowControl(QWidget* control) {
    control->setEnabled(true);
    control->setVisible(true);
}

void HideControl(QWidget* control) {
    control->setEnabled(false);
    control->setVisible(false);
}

void MakeTopmost(QWidget* window) {
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    if (shown) {
        window->show(); // changing the flags hides the window
    }
}

QLabel* MakeFormLabel(QWidget* form, const char* name, const QRect& place, bool bold, bool wrap) {
    auto* label = new QLabel(form);
    label->setObjectName(name);
    label->setGeometry(place);
    label->setAttribute(Qt::WA_TranslucentBackground);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(wrap);
    if (bold) {
        QFont font = label->font();
        font.setBold(true);
        font.setPointSizeF(7.8);
        label->setFont(font);
    }
    return label;
}

void SetClientHeight(QWidget* form, int heightTwips) {
    const int wanted = Px(heightTwips);
    if (std::abs(wanted - form->height()) <= 2) {
        return;
    }
    if (form->minimumHeight() == form->maximumHeight()) {
        form->setFixedHeight(wanted);
    } else {
        form->resize(form->width(), wanted);
    }
}

} // namespace vorlith
