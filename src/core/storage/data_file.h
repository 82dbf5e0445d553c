#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/storage/app_information.h"
#include "core/storage/profile_document.h"
#include "core/storage/storage_ui.h"

namespace vorlith {

// One key line of a data file's body.
struct ProfileEntry {
    std::string Section;
    std::string Key;
    std::string Value;
};

// Saves a data file of the given kind (its FileID): the identity section and then the body that
// writeBody writes into the document (returning whether every write was taken), composed in
// memory, written once as plain profile text into "SAVFRAME.TMP" in the temporary directory and
// stored scrambled into the destination. The destination is replaced only by a complete copy of
// a completely composed file, so a failed save leaves the old file as it was; it then shows
// "Unable to write to file." Returns true when the file was saved.
bool SaveDataFileWith(const std::filesystem::path& destination, std::string_view kind,
                      const std::function<bool(ProfileDocument&)>& writeBody, StorageUi& ui,
                      const AppInformation& appInfo);

// The same with the body's key lines given in order.
bool SaveDataFile(const std::filesystem::path& destination, std::string_view kind,
                  const std::vector<ProfileEntry>& body, StorageUi& ui,
                  const AppInformation& appInfo);

// Loading a data file takes two steps, so that the caller may ask its own questions between
// them: VerifyDataFile checks the identity section, then ReadDataFileBody reads the body.

// Checks the identity section of the stored file for the kind, quietly (QuietMode 24); a file
// that fails has shown its message. True when it passed.
bool VerifyDataFile(const std::filesystem::path& source, std::string_view kind, StorageUi& ui,
                    const AppInformation& appInfo);

// Which of the kinds the stored file is, checked quietly as VerifyDataFile checks one kind: the
// index of its kind in kinds, or none when it is of none of them, or missing, after the check's
// message.
std::optional<std::size_t> IdentifyDataFile(const std::filesystem::path& source,
                                            std::span<const std::string_view> kinds, StorageUi& ui,
                                            const AppInformation& appInfo);

// Copies the stored file back to plain text in "VORLITH.TMP" in the temporary directory, parses
// that once and removes it, and hands the document to readBody, which returns whether the body
// was complete. Shows "Unable to read file successfully." when the copy failed or the body was
// not complete. Returns true when the body was read completely.
bool ReadDataFileBodyWith(const std::filesystem::path& source,
                          const std::function<bool(const ProfileDocument&)>& readBody,
                          StorageUi& ui);

// The same with a reader that reads the whole body from the document (passing MissingValue as
// every default) and returns it in a std::optional, empty when the body is not complete. The
// result is the reader's body after a complete read and empty otherwise, so a caller that
// applies only a full result keeps its own data as it was whenever the read fails.
template <class ReadBody>
std::invoke_result_t<ReadBody&, const ProfileDocument&>
ReadDataFileBody(const std::filesystem::path& source, ReadBody&& readBody, StorageUi& ui) {
    std::invoke_result_t<ReadBody&, const ProfileDocument&> body;
    const bool complete = ReadDataFileBodyWith(
        source,
        [&](const ProfileDocument& plain) {
            body = readBody(plain);
            return body.has_value();
        },
        ui);
    if (!complete) {
        body.reset();
    }
    return body;
}

// Both steps with no question between them: the body, or empty when either step failed.
template <class ReadBody>
std::invoke_result_t<ReadBody&, const ProfileDocument&>
LoadDataFile(const std::filesystem::path& source, std::string_view kind, ReadBody&& readBody,
             StorageUi& ui, const AppInformation& appInfo) {
    if (!VerifyDataFile(source, kind, ui, appInfo)) {
        return {};
    }
    return ReadDataFileBody(source, std::forward<ReadBody>(readBody), ui);
}

} // namespace vorlith
