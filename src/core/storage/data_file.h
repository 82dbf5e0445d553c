#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "core/storage/app_information.h"
#include "core/storage/profile_file.h"
#include "core/storage/storage_ui.h"

namespace vorlith {

// One key line of a data file's body.
struct ProfileEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// Saves a data file of the given kind (its FileID): the identity section and then the body, in
// the order given, composed as plain profile text in "SAVFRAME.TMP" in the temporary directory
// and stored scrambled into the destination. The destination is replaced only by a complete
// copy of a completely composed file, so a failed save leaves the old file as it was; it then
// shows "Unable to write to file."
// Returns true when the file was saved.
bool SaveDataFile(const std::filesystem::path& destination, std::string_view kind,
                  const std::vector<ProfileEntry>& body, StorageUi& ui,
                  const AppInformation& appInfo);

// Loads a data file of the given kind: checks its identity section (which shows its own message
// on failure), copies it back to plain text in "VORLITH.TMP" in the temporary directory and
// hands that to readBody, which returns whether the body was complete. Shows "Unable to read file
// successfully." when the copy failed or the body was not complete. Returns true when the body
// was read completely.
bool LoadDataFileWith(const std::filesystem::path& source, std::string_view kind,
                      const std::function<bool(const ProfileSnapshot&)>& readBody, StorageUi& ui,
                      const AppInformation& appInfo);

// The same with a reader that reads the whole body from the plain text (passing MissingValue as
// every default) and returns it in a std::optional, empty when the body is not complete. The
// result is the reader's body after a complete load and empty otherwise, so a caller that applies
// only a full result keeps its own data as it was whenever the load fails.
template <class ReadBody>
std::invoke_result_t<ReadBody&, const ProfileSnapshot&>
LoadDataFile(const std::filesystem::path& source, std::string_view kind, ReadBody&& readBody,
             StorageUi& ui, const AppInformation& appInfo) {
    std::invoke_result_t<ReadBody&, const ProfileSnapshot&> body;
    const bool complete = LoadDataFileWith(
        source, kind,
        [&](const ProfileSnapshot& plain) {
            body = readBody(plain);
            return body.has_value();
        },
        ui, appInfo);
    if (!complete) {
        body.reset();
    }
    return body;
}

} // namespace vorlith
