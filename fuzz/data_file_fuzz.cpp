// Fuzzes the reading of a stored data file: the bytes are taken once as a stored (scrambled)
// file and once as the plain text of one, and each goes through the load sequence of both kinds
// of data file. A key written into the plain text as a foreign profile file must read back.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

#include "core/escape/property_file.h"
#include "core/storage/data_file.h"
#include "core/storage/headless_storage_ui.h"
#include "core/storage/profile_file.h"
#include "core/storage/scrambler.h"
#include "core/text/number_text.h"

namespace vorlith::fuzz {
namespace {

// The harness's own directory, removed when the process ends normally.
class PrivateDirectory {
public:
    PrivateDirectory() {
        std::string name =
            (std::filesystem::temp_directory_path() / "vorlith-fuzz-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            std::abort();
        }
        path_ = name;
    }
    ~PrivateDirectory() {
        std::error_code error;
        std::filesystem::remove_all(path_, error);
    }
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

void WriteFile(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// A frames file's body as a frames window reads it: the description and author, then the
// frame sections until the first incomplete one.
std::optional<int> ReadFramesBody(const ProfileDocument& plain) {
    plain.Read("Frames", "Name", MissingValue);
    plain.Read("Frames", "Author", MissingValue);
    int frames = 0;
    for (;; ++frames) {
        const std::string section = "Frame" + std::to_string(frames + 1);
        for (const char* key : {"Color", "Vertex", "Vector1", "Vector2"}) {
            const std::string text = plain.Read(section, key, MissingValue);
            if (text == MissingValue) {
                return frames;
            }
            const std::size_t comma = text.find(',');
            LeadingNumber(text.substr(0, comma));
            if (comma != std::string::npos) {
                LeadingNumber(text.substr(comma + 1));
            }
        }
    }
}

void LoadBothKinds(const std::filesystem::path& stored, StorageUi& ui, const AppInformation& info) {
    LoadWindowPropertyFile(stored, ui, info);
    LoadDataFile(stored, "Frames Save File", ReadFramesBody, ui, info);
}

} // namespace
} // namespace vorlith::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlith;
    static const fuzz::PrivateDirectory directory;
    static const AppInformation info = ProgramInformation();
    HeadlessStorageUi ui(directory.Path());
    const std::filesystem::path stored = directory.Path() / "input.fpr";
    const std::filesystem::path plain = directory.Path() / "plain.txt";

    std::string bytes(reinterpret_cast<const char*>(data), size);
    fuzz::WriteFile(stored, bytes);
    fuzz::LoadBothKinds(stored, ui, info);

    fuzz::WriteFile(plain, bytes);
    if (WriteScrambledFile(plain, stored, ui)) {
        std::abort();
    }
    fuzz::LoadBothKinds(stored, ui, info);

    if (WriteProfileValue("Window Property", "Left", "-1.5", plain) &&
        ReadProfileValue("Window Property", "Left", MissingValue, plain) != "-1.5") {
        std::abort();
    }
    return 0;
}
