#pragma once

#include <functional>

#include <QString>

#include "core/message_flags.h"

namespace vorlith {

// Shows a modal message box titled with the program's title, with the icon and buttons the flags
// name, and returns the button pressed.
int ShowMessage(const QString& text, int flags);

// Tests answer message boxes through this: while a handler is set, ShowMessage calls it
// instead of showing a box.
using MessageHandler = std::function<int(const QString& text, int flags)>;
void SetMessageHandler(MessageHandler handler);

} // namespace vorlith
