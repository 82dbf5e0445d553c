#pragma once

// What a test leaves behind on the screen.

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QString>
#include <QWidget>
#include <QWidgetList>

#include "ui/toolbox/tool_box.h"

namespace vorlith {

// Unloads the tool box, lets the widgets that were deleted later go, and names the first
// top-level window (its class and object name) that is not one of baseline; empty when none is.
inline QString LeftoverWindow(const QWidgetList& baseline) {
    UnloadToolBox();
    // Buttons that a tool-box rebuild removed are deleted later.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (!baseline.contains(widget)) {
            return widget->metaObject()->className() + QString(" ") + widget->objectName();
        }
    }
    return {};
}

} // namespace vorlith
