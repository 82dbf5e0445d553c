#include "ui/app/shared_state.h"

namespace vorlith {

AppInformation AppInfo;
std::int16_t QuietMode = 0;
QPointer<QWidget> MainFrameForm;
std::int32_t ProgressMax = 0;
std::array<QString, 21> FractalNames;
ChosenValue ChosenFractal;
std::vector<QPointer<EscapeWindow>> EscapeWindows;
std::int16_t EscapeWindowCount = 0;
std::vector<QPointer<IfsWindow>> IfsWindows;
std::int16_t IfsWindowCount = 0;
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
