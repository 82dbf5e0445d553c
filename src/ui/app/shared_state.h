#pragma once

// The program-wide variables. Windows and dialogs exchange their data through these records:
// the caller fills one, shows the dialog modally and reads it back when the call returns.
// Only the user-interface thread touches them.

#include <array>
#include <cstdint>
#include <variant>

#include <QPointer>
#include <QString>
#include <QWidget>

#include "core/colour.h"
#include "core/escape/palette.h"
#include "core/escape/window_property.h"
#include "core/ifs/ifs_frame.h"
#include "core/storage/app_information.h"
#include "core/storage/quiet_mode.h"
#include "ui/app/window_registry.h"
#include "ui/catalogue/catalogue.h"

namespace vorlith {

class EscapeWindow;
class IfsWindow;

// Nothing at all at start, a whole number while an entry is chosen or opened, and the empty text
// after an opening.
using ChosenValue = std::variant<std::monostate, int, QString>;

extern AppInformation AppInfo;
// QuietModes::Normal, StartingUp while the program starts, IdentityStep while a file command
// checks or writes an identity section; in the last two no progress window is shown.
extern std::int16_t QuietMode;
extern QPointer<QWidget> MainFrameForm;
extern std::int32_t ProgressMax;
extern std::array<QString, CatalogueSize + 1> FractalNames; // entries 1 to 20; 0 is unused
extern ChosenValue ChosenFractal;
// Every escape-time and IFS window created, each list with its count (EscapeWindowCount and
// IfsWindowCount are their Count()).
extern WindowRegistry<EscapeWindow> EscapeWindows;
extern WindowRegistry<IfsWindow> IfsWindows;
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
