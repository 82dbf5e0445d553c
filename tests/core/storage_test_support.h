#pragma once

// Shared by the storage tests: a scratch directory, whole-file helpers, a recording StorageUi and
// the file-size limit that makes writes fail even for root.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "../support/file_size_limit.h"
#include "core/storage/app_information.h"
#include "core/storage/storage_ui.h"

namespace vorlith::test {

// A fresh directory, removed with everything in it at the end of the test.
class ScratchDirectory {
public:
    ScratchDirectory() {
        std::string name =
            (std::filesystem::temp_directory_path() / "vorlith-test-XXXXXX").string();
        if (mkdtemp(name.data()) == nullptr) {
            ADD_FAILURE() << "cannot create a scratch directory";
        }
        path_ = name;
    }
    ~ScratchDirectory() {
        std::error_code error;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(path_, error)) {
            std::filesystem::permissions(entry.path(), std::filesystem::perms::owner_all,
                                         std::filesystem::perm_options::add, error);
        }
        std::filesystem::remove_all(path_, error);
    }
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // The names of the directory's entries, sorted.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::filesystem::path path_;
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Logs every call as a line of text, in order.
class RecordingUi : public StorageUi {
public:
    explicit RecordingUi(std::filesystem::path directory)
        : temporaryDirectory(std::move(directory)) {}

    int ShowMessage(const std::string& text, int flags) override {
        log.push_back("message " + std::to_string(flags) + " " + text);
        return 1;
    }
    void StartProgress(const std::string& text, std::int32_t maximum) override {
        log.push_back("start " + text + " " + std::to_string(maximum));
    }
    void UpdateProgress(std::int32_t value) override {
        log.push_back("update " + std::to_string(value));
    }
    void EndProgress() override { log.push_back("end"); }
    std::int16_t QuietMode() const override { return quietMode; }
    void SetQuietMode(std::int16_t mode) override {
        quietMode = mode;
        log.push_back("quiet " + std::to_string(mode));
        if (onSetQuietMode) {
            onSetQuietMode(mode);
        }
    }
    void YieldToEvents() override { log.push_back("yield"); }
    void SetBusy(bool busy) override { log.push_back(busy ? "busy on" : "busy off"); }
    std::optional<std::filesystem::path> TemporaryDirectory() const override {
        return temporaryDirectory;
    }

    // The logged messages only.
    std::vector<std::string> Messages() const {
        std::vector<std::string> messages;
        for (const std::string& line : log) {
            if (line.starts_with("message ")) {
                messages.push_back(line);
            }
        }
        return messages;
    }

    std::vector<std::string> log;
    std::int16_t quietMode = 0;
    std::optional<std::filesystem::path> temporaryDirectory;
    std::function<void(std::int16_t)> onSetQuietMode;
};

// True when the permission bits of a directory without write permission stop this process from
// creating files in it (they do not for root).
inline bool PermissionsAreEnforced(const std::filesystem::path& readOnlyDirectory) {
    const std::filesystem::path probe = readOnlyDirectory / "probe";
    const bool created = std::ofstream(probe).is_open();
    std::error_code error;
    std::filesystem::remove(probe, error);
    return !created;
}

// The program's information as the tests use it.
inline AppInformation TestAppInformation() {
    AppInformation info;
    info.Title = "Vorlith";
    info.Version = 1.0f;
    info.Author = "Mira Talvenen";
    info.Notice = "Copyright (C) 2026.  ";
    info.Disclaimer = "Provided as is, without warranty; no responsibility for any damage.";
    info.AppID = "3630VORLITH";
    return info;
}

} // namespace vorlith::test
