#pragma once

namespace vorlith {

// Message-box flags and results, numbered as the program's messages name them: the buttons in
// the low bits, then the icon, then how modal the box is.
namespace MessageFlags {
constexpr int OkOnly = 0;
constexpr int OkCancel = 1;
constexpr int YesNo = 4;
constexpr int Critical = 16;
constexpr int Question = 32;
constexpr int Warning = 48;
constexpr int Information = 64;
constexpr int SystemModal = 4096;
// The bits that choose the buttons, and those that choose the icon.
constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0x70;
} // namespace MessageFlags

namespace MessageResult {
constexpr int Ok = 1;
constexpr int Cancel = 2;
constexpr int Yes = 6;
constexpr int No = 7;
} // namespace MessageResult

} // namespace vorlith
