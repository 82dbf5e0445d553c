// Writes a window-properties file with the given edges, as the program saves one, for the
// end-to-end tests.
//
//   write_properties OUT.fpr LEFT RIGHT TOP BOTTOM
//
// Exits 0 when the file was written, 1 when not, 2 on bad use.

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "core/escape/property_file.h"
#include "core/storage/app_information.h"
#include "core/storage/headless_storage_ui.h"

using namespace vorlith;

int main(int argc, char** argv) {
    if (argc != 6) {
        std::fprintf(stderr, "usage: write_properties OUT.fpr LEFT RIGHT TOP BOTTOM\n");
        return 2;
    }
    const std::filesystem::path file = std::filesystem::absolute(argv[1]);
    const WindowProperty property{MandelbrotSet, std::strtof(argv[2], nullptr),
                                  std::strtof(argv[3], nullptr), std::strtof(argv[4], nullptr),
                                  std::strtof(argv[5], nullptr)};
    HeadlessStorageUi ui(file.parent_path());
    return SaveWindowPropertyFile(file, property, ui, ProgramInformation()) ? 0 : 1;
}
