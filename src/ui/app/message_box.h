#pragma once

#include <functional>

#include <QString>

namespace vorlith {

// Message-box flags and results, as every message of the program names them.
namespace MessageFlags {
constexpr int OkOnly = 0;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Warning = 48;
constexpr int Information = 64;
constexpr int SystemModal = 4096;
} // namespace MessageFlags

namespace MessageResult {
constexpr int Ok = 1;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageResult

// Shows a modal message box titled with the program's title, with the icon and buttons the flags
// name, and returns the button pressed.
int ShowMessage(const QString& text, int flags);

// Tests answer message boxes through this: while a handler is set, ShowMessage calls it
// instead of showing a box.
using MessageHandler = std::function<int(const QString& text, int flags)>;
void SetMessageHandler(MessageHandler handler);

} // namespace vorlith
