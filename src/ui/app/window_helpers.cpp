#include "ui/app/window_helpers.h"

#include <cstdlib>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include "ui/app/twips.h"

namespace vorlith {

namespace {

// The caption bar and borders around a window's client area as the window system reports them;
// none before the window manager has framed the window.
QMargins ReportedFrameMargins(const QWidget* window) {
    const QRect inner = window->geometry();
    const QRect outer = window->frameGeometry();
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// A caption bar and borders as a window manager draws them: none negative, none of a size that
// only a geometry caught between two updates shows.
bool Plausible(QMargins frame) {
    constexpr int Largest = 100;
    return frame.left() >= 0 && frame.top() >= 0 && frame.right() >= 0 && frame.bottom() >= 0 &&
           frame.left() < Largest && frame.top() < Largest && frame.right() < Largest &&
           frame.bottom() < Largest;
}

// Places a window again once the window manager has framed it, when its frame is not the one
// that the first placement assumed. The frame is known by the time the window comes on the
// screen; the placement goes with its first look at the real frame.
class FramedPlacement : public QObject {
public:
    FramedPlacement(QWidget* window, std::function<QPoint(QSize)> place, QMargins assumed)
        : QObject(window), window_(window), place_(std::move(place)), assumed_(assumed) {
        window->installEventFilter(this);
        if (QWindow* handle = window->windowHandle()) {
            handle->installEventFilter(this);
        }
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::Move && type != QEvent::Expose && type != QEvent::Show) {
            return false;
        }
        const QMargins framed = ReportedFrameMargins(window_);
        if (framed.isNull() || !Plausible(framed)) {
            return false; // not framed yet, or the window system is half-way through it
        }
        window_->removeEventFilter(this);
        if (QWindow* handle = window_->windowHandle()) {
            handle->removeEventFilter(this);
        }
        deleteLater();
        if (framed != assumed_) {
            window_->move(place_(window_->size().grownBy(framed)));
        }
        return false;
    }

private:
    QWidget* window_;
    std::function<QPoint(QSize)> place_;
    QMargins assumed_;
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
    const QMargins own = ReportedFrameMargins(window);
    if (!own.isNull()) {
        return own;
    }
    // Not framed yet: the window manager frames the program's windows alike, so another window
    // that has its frame tells. A maximised window may have lost its borders.
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other != window && other->isVisible() &&
            !(other->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
            const QMargins framed = ReportedFrameMargins(other);
            if (!framed.isNull()) {
                return framed;
            }
        }
    }
    return {};
}

void PlaceWindowFrame(QWidget* window, const std::function<QPoint(QSize)>& place) {
    const bool framed = !ReportedFrameMargins(window).isNull();
    const QMargins assumed = ExpectedFrameMargins(window);
    const QPoint outer = place(window->size().grownBy(assumed));
    if (!framed && window->testAttribute(Qt::WA_WState_Created)) {
        // A native window that has no frame yet is moved by its client area.
        window->move(outer + QPoint(assumed.left(), assumed.top()));
    } else {
        window->move(outer);
    }
    if (!framed && !(window->windowFlags() & Qt::FramelessWindowHint)) {
        window->winId(); // the native window, whose coming on the screen tells the frame
        new FramedPlacement(window, place, assumed);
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
