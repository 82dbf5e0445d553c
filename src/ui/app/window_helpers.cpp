#include "ui/app/window_helpers.h"

#include <cstdlib>

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QWidget>

#include "ui/app/twips.h"

namespace vorlith {

void CenterForm(QWidget* form) {
    QScreen* screen = form->screen() ? form->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen->geometry();
    // The outer size, caption bar and borders included, once the window has them.
    const QSize outer = form->frameGeometry().size();
    form->move(area.left() + (area.width() - outer.width()) / 2,
               area.top() + (area.height() - outer.height()) / 2);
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
