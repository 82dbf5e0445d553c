#pragma once

namespace vorlith {

class CommandWindow;

// Save Picture: asks for a bitmap file name and saves the window's picture there, as far as it
// is drawn. A write that fails is reported to the user.
void SaveFractalPicture(CommandWindow* window);

} // namespace vorlith
