#include "ui/app/shared_state.h"

#include "ui/escape/escape_window.h"
#include "ui/ifs/ifs_window.h"

namespace vorlith {

AppInformation AppInfo;
std::int16_t QuietMode = QuietModes::Normal;
QPointer<QWidget> MainFrameForm;
std::int32_t ProgressMax = 0;
std::array<QString, CatalogueSize + 1> FractalNames;
ChosenValue ChosenFractal;
WindowRegistry<EscapeWindow> EscapeWindows;
WindowRegistry<IfsWindow> IfsWindows;
std::int16_t ActiveWindowKind = 0;
QPointer<QWidget> ActiveChildForm;
std::int16_t PopupChoice = 0;
IfsFrame EditedFrame;
WindowProperty EditedWindowProperty;
Palette EscapePalette;
Colour SameColorValue = 0;

void InitAppInfo() {
    AppInfo = ProgramInformation();
}

} // namespace vorlith
