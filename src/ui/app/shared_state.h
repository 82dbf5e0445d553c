#pragma once

// The program-wide variables. Windows and dialogs exchange their data through these records:
// the caller fills one, shows the dialog modally and reads it back when the call returns.
// Only the user-interface thread touches them.

#include <array>
#include <cstdint>
#include <variant>
#include <vector>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/colour.h"
#include "core/escape/palette.h"
#include "core/escape/window_property.h"
#include "core/ifs/ifs_frame.h"
#include "core/storage/app_information.h"

namespace vorlith {

class EscapeWindow;
class IfsWindow;

// Nothing at all at start, a whole number while an entry is chosen or opened, and the empty text
// after an opening.
using ChosenValue = std::variant<std::monostate, int, QString>;

extern AppInformation AppInfo;
// 0 normally, 1 while the program starts, 24 while a file command checks or writes an identity
// section. At 1 and 24 no progress window is shown.
extern std::int16_t QuietMode;
extern QPointer<QWidget> MainFrameForm;
extern std::int32_t ProgressMax;
extern std::array<QString, 21> FractalNames; // entries 1 to 20; entry 0 is unused
extern ChosenValue ChosenFractal;
extern std::vector<QPointer<EscapeWindow>> EscapeWindows; // slot k - 1 is window k
extern std::int16_t EscapeWindowCount;
extern std::vector<QPointer<IfsWindow>> IfsWindows;
extern std::int16_t IfsWindowCount;
// 0 none, 1 and 2 an escape-time window, 3 to 20 an IFS window showing that catalogue entry.
extern std::int16_t ActiveWindowKind;
extern QPointer<QWidget> ActiveChildForm;
extern std::int16_t PopupChoice;
extern IfsFrame EditedFrame;
extern WindowProperty EditedWindowProperty;
extern Palette EscapePalette; // the program's `Palette`
extern Colour SameColorValue;

// Fills AppInfo; called once at start-up before anything reads it.
void InitAppInfo();

// The whole number ChosenFractal holds, if it holds one.
inline const int* ChosenIndex() {
    return std::get_if<int>(&ChosenFractal);
}

} // namespace vorlith
