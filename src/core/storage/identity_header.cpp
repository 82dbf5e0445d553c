#include "core/storage/identity_header.h"

#include <cmath>
#include <string>
#include <system_error>
#include <utility>

#include "core/storage/profile_file.h"
#include "core/storage/scrambler.h"
#include "core/text/number_text.h"
#include "core/text/pattern_format.h"

namespace vorlith {

namespace {

bool IsOrdinaryFile(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error) &&
           !file.filename().string().starts_with('.');
}

// Whether the section of the plain copy names this program, this version or an older one, and
// this kind of file. The keys are read in the order they are written, and reading stops at the
// first that does not pass.
bool IdentityPasses(const std::filesystem::path& plain, std::string_view validation,
                    std::string_view section, std::string_view kind,
                    const AppInformation& appInfo) {
    const ProfileSnapshot profile(plain);
    const auto read = [&](std::string_view key) {
        return profile.Read(section, key, MissingValue);
    };
    if (read("AppID") != appInfo.AppID || read("AppName") != appInfo.Title) {
        return false;
    }
    const auto version = static_cast<float>(LeadingNumber(read("AppVersion")));
    if (version >= std::floor(appInfo.Version) + 1.0f) {
        return false;
    }
    return read("AppAuthor") == appInfo.Author && read("AppDisclaimer") == appInfo.Disclaimer &&
           read("FileID") == kind && read("Validation") == validation;
}

} // namespace

bool WriteIdentityHeader(const std::filesystem::path& file, std::string_view section,
                         std::string_view validation, std::string_view kind,
                         const AppInformation& appInfo) {
    RemoveFile(file);
    FlushProfile(file);
    const std::pair<std::string_view, std::string> keys[] = {
        {"AppID", appInfo.AppID},
        {"AppName", appInfo.Title},
        {"AppVersion", FormatOneToThreeDecimals(appInfo.Version)},
        {"AppAuthor", appInfo.Author},
        {"AppDisclaimer", appInfo.Disclaimer},
        {"FileID", std::string(kind)},
        {"Validation", std::string(validation)},
    };
    bool written = true;
    for (const auto& [key, value] : keys) {
        written = WriteProfileValue(section, key, value, file) && written;
    }
    FlushProfile(file);
    return written;
}

std::int16_t VerifyIdentityHeader(const std::filesystem::path& file, std::string_view validation,
                                  std::string_view section, std::string_view kind,
                                  const AppInformation& appInfo, StorageUi& ui) {
    const std::filesystem::path temp = ui.TemporaryDirectory() / "VALIDATE.TMP";
    RemoveFile(temp);
    if (!IsOrdinaryFile(file)) {
        ui.ShowMessage("Unable to find " + file.string() +
                           ". You may have to re-run the Setup program.",
                       MessageFlags::Critical | MessageFlags::OkOnly);
        return IdentityHeaderFileMissing;
    }
    bool passed = false;
    if (!ReadScrambledFile(file, temp, ui)) {
        FlushProfile(temp);
        passed = IdentityPasses(temp, validation, section, kind, appInfo);
    }
    if (passed) {
        RemoveFile(temp);
        return IdentityHeaderPassed;
    }
    ui.ShowMessage(file.string() + " is corrupt. You may have to run setup again.",
                   MessageFlags::Critical | MessageFlags::OkOnly);
    RemoveFile(temp);
    return IdentityHeaderCorrupt;
}

} // namespace vorlith
