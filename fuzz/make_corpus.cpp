// Writes the seed corpus of the data-file harness into the given directory: stored files made by
// the program's own writer, an empty file, a plain (unscrambled) data file and random bytes.
//   vorlith-fuzz-corpus fuzz/corpus

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/escape/property_file.h"
#include "core/storage/data_file.h"
#include "core/storage/headless_storage_ui.h"
#include "core/storage/scrambler.h"

namespace {

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

int main(int argc, char** argv) {
    using namespace vorlith;
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s directory\n", argv[0]);
        return 2;
    }
    const std::filesystem::path corpus = argv[1];
    std::filesystem::create_directories(corpus);
    HeadlessStorageUi ui(corpus);
    const AppInformation info = ProgramInformation();

    bool saved =
        SaveWindowPropertyFile(corpus / "mandelbrot.fpr", DefaultView(MandelbrotSet), ui, info);
    saved = SaveDataFile(corpus / "fern.fsv", "Frames Save File",
                         {{"Frames", "Name", "Fern"},
                          {"Frames", "Author", "Mira Talvenen"},
                          {"Frame1", "Color", "65535"},
                          {"Frame1", "Vertex", "0.375,0.375"},
                          {"Frame1", "Vector1", "0.25,0"},
                          {"Frame1", "Vector2", "0,0.25"},
                          {"Frame2", "Color", "Def"},
                          {"Frame2", "Vertex", "0.5,1E-07"},
                          {"Frame2", "Vector1", "-0.5"}},
                         ui, info) &&
            saved;

    // The window-properties file as plain text, which the loader must refuse.
    saved = !ReadScrambledFile(corpus / "mandelbrot.fpr", corpus / "plain.txt", ui) && saved;
    WriteFile(corpus / "empty", "");
    std::mt19937 random(3630);
    std::string noise(512, '\0');
    for (char& c : noise) {
        c = static_cast<char>(random() % 256);
    }
    WriteFile(corpus / "random", noise);
    return saved ? 0 : 1;
}
