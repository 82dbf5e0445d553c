#include "core/storage/data_file.h"

#include "core/storage/identity_header.h"
#include "core/storage/scrambler.h"

namespace vorlith {

namespace {

constexpr std::int16_t HeaderQuietMode = 24;

void ShowReadFailure(StorageUi& ui) {
    ui.ShowMessage("Unable to read file successfully.",
                   MessageFlags::Warning | MessageFlags::OkOnly);
}

} // namespace

bool SaveDataFile(const std::filesystem::path& destination, std::string_view kind,
                  const std::vector<ProfileEntry>& body, StorageUi& ui,
                  const AppInformation& appInfo) {
    const std::filesystem::path temp = ui.TemporaryDirectory() / "SAVFRAME.TMP";
    ui.SetQuietMode(HeaderQuietMode);
    bool composed = WriteIdentityHeader(temp, appInfo.Title, ValidationText, kind, appInfo);
    ui.SetQuietMode(0);
    for (const ProfileEntry& entry : body) {
        composed = WriteProfileValue(entry.Section, entry.Key, entry.Value, temp) && composed;
    }
    for (int pass = 0; pass < 2; ++pass) {
        ui.YieldToEvents();
        FlushProfile(temp);
    }
    // A plain file that could not be composed whole is never stored.
    const bool failed = !composed || WriteScrambledFile(temp, destination, ui);
    RemoveFile(temp);
    if (failed) {
        ui.ShowMessage("Unable to write to file.", MessageFlags::Warning | MessageFlags::OkOnly);
    }
    return !failed;
}

bool LoadDataFileWith(const std::filesystem::path& source, std::string_view kind,
                      const std::function<bool(const ProfileSnapshot&)>& readBody, StorageUi& ui,
                      const AppInformation& appInfo) {
    ui.SetQuietMode(HeaderQuietMode);
    const std::int16_t header =
        VerifyIdentityHeader(source, ValidationText, appInfo.Title, kind, appInfo, ui);
    ui.SetQuietMode(0);
    if (header != IdentityHeaderPassed) {
        return false;
    }
    const std::filesystem::path temp = ui.TemporaryDirectory() / "VORLITH.TMP";
    RemoveFile(temp);
    if (ReadScrambledFile(source, temp, ui)) {
        RemoveFile(temp);
        ShowReadFailure(ui);
        return false;
    }
    FlushProfile(temp);
    const bool complete = readBody(ProfileSnapshot(temp));
    RemoveFile(temp);
    if (!complete) {
        ShowReadFailure(ui);
    }
    return complete;
}

} // namespace vorlith
