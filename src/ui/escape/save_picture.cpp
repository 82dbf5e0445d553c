#include "ui/escape/save_picture.h"

#include <system_error>
#include <vector>

#include "core/escape/picture_file.h"
#include "ui/app/message_box.h"
#include "ui/app/persistent_image.h"
#include "ui/app/storage_adapter.h"
#include "ui/escape/file_dialogs.h"
#include "ui/toolbox/command_window.h"

namespace vorlith {

void SaveFractalPicture(CommandWindow* window) {
    const QString path =
        ShowSaveDialog("Bitmaps (*.BMP)|*.BMP|All files (*.*)|*.*", ".BMP", "Save Fractal");
    if (path.isEmpty()) {
        return;
    }
    const QImage& image = window->Picture().Image();
    std::vector<Colour> pixels;
    pixels.reserve(static_cast<std::size_t>(image.width()) *
                   static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            pixels.push_back(FromQRgb(line[x]));
        }
    }
    std::error_code error;
    if (!WritePictureFile(
            ToPath(path),
            EncodePicture(PictureFormat::Bitmap, image.width(), image.height(), pixels), error)) {
        ShowMessage("Unable to write to file.", MessageFlags::Warning | MessageFlags::OkOnly);
    }
}

} // namespace vorlith
