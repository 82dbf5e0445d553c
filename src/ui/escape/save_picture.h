#pragma once

#include <functional>
#include <vector>

#include "core/colour.h"

namespace vorlith {

class CommandWindow;

// Save Picture: asks for a picture file name and saves the window's picture there, as far as it
// is drawn. The file is a PNG when its name ends in .png, a Windows bitmap when it ends in .bmp,
// and otherwise what the filter entry selected in the dialog names: bitmaps unless it is PNG. A
// write that fails is reported to the user.
void SaveFractalPicture(CommandWindow* window);

// Asks for a picture file as Save Picture does, and saves there the width x height colours that
// picture() makes, row after row from the top. picture() runs on a thread of its own, and the
// file is encoded and written there too, while the program goes on handling its events; the
// window's command waits for it. Nothing is made or written when the user cancels.
void SavePictureMadeBy(CommandWindow* window, int width, int height,
                       std::function<std::vector<Colour>()> picture);

} // namespace vorlith
