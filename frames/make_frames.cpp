// Writes the catalogue's frames files from their readable source, through the program's own
// writer, so that they carry its current identity section and substitution.
//   vorlith-make-frames presets.txt OUTPUT-DIRECTORY
// The source holds one block per file:
//   [fern1.fsv]                   the file's name
//   Name: Fern #1 ...             its description
//   Author: ...                   its author
//   R G B  Vx Vy  P1x P1y  P2x P2y
// with one line per frame: its colour (0 to 255 each) and its Vertex, Point1 and Point2 in frame
// coordinates. Lines beginning with "#" and empty lines are left out.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/ifs/frames_file.h"
#include "core/storage/headless_storage_ui.h"

namespace {

using namespace vorlith;

struct Preset {
    std::string File;
    std::string Name;
    std::string Author;
    FrameList Frames;
};

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

// The nine numbers of a frame line, or none.
bool ParseFrame(std::string_view line, IfsFrame& frame) {
    float numbers[9];
    for (float& number : numbers) {
        line = Trimmed(line);
        const auto result = std::from_chars(line.data(), line.data() + line.size(), number);
        if (result.ec != std::errc()) {
            return false;
        }
        line.remove_prefix(static_cast<std::size_t>(result.ptr - line.data()));
    }
    if (!Trimmed(line).empty()) {
        return false;
    }
    for (int c = 0; c < 3; ++c) {
        if (numbers[c] < 0 || numbers[c] > 255 || numbers[c] != static_cast<int>(numbers[c])) {
            return false;
        }
    }
    frame.Color = Rgb(static_cast<int>(numbers[0]), static_cast<int>(numbers[1]),
                      static_cast<int>(numbers[2]));
    frame.Vertex = {numbers[3], numbers[4]};
    frame.Point1 = {numbers[5], numbers[6]};
    frame.Point2 = {numbers[7], numbers[8]};
    return true;
}

bool ReadPresets(const std::filesystem::path& source, std::vector<Preset>& presets) {
    std::ifstream in(source);
    if (!in) {
        std::fprintf(stderr, "vorlith-make-frames: cannot read %s\n", source.c_str());
        return false;
    }
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        const std::string_view line = Trimmed(text);
        bool understood = true;
        if (line.empty() || line.front() == '#') {
            continue;
        }
        if (line.front() == '[' && line.back() == ']') {
            presets.push_back({std::string(line.substr(1, line.size() - 2)), "", "", {}});
        } else if (presets.empty()) {
            understood = false;
        } else if (line.starts_with("Name:")) {
            presets.back().Name = Trimmed(line.substr(5));
        } else if (line.starts_with("Author:")) {
            presets.back().Author = Trimmed(line.substr(7));
        } else {
            IfsFrame frame;
            understood = ParseFrame(line, frame) && presets.back().Frames.AppendFrame(frame);
        }
        if (!understood) {
            std::fprintf(stderr, "%s:%d: not understood: %s\n", source.c_str(), number,
                         text.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s presets.txt output-directory\n", argv[0]);
        return 2;
    }
    std::vector<Preset> presets;
    if (!ReadPresets(argv[1], presets)) {
        return 1;
    }
    const std::filesystem::path output = argv[2];
    std::filesystem::create_directories(output);
    std::string temporary = (std::filesystem::temp_directory_path() / "vorlith-frames-XXXXXX");
    if (mkdtemp(temporary.data()) == nullptr) {
        std::fprintf(stderr, "vorlith-make-frames: no temporary directory\n");
        return 1;
    }
    HeadlessStorageUi ui{std::filesystem::path(temporary)};
    const AppInformation info = ProgramInformation();
    bool saved = true;
    for (const Preset& preset : presets) {
        saved = SaveFramesFile(output / preset.File, preset.Name, preset.Author, preset.Frames, ui,
                               info) &&
                saved;
    }
    std::error_code error;
    std::filesystem::remove_all(temporary, error);
    for (const std::string& message : ui.Messages()) {
        std::fprintf(stderr, "vorlith-make-frames: %s\n", message.c_str());
    }
    return saved ? 0 : 1;
}
