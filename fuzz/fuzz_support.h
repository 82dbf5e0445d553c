#pragma once

// What the data-file harness and the seed-corpus generator share: the program's information as
// the seeds are written with it, and a user interface that shows nothing.

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>

#include "core/storage/app_information.h"
#include "core/storage/storage_ui.h"

namespace vorlith::fuzz {

inline AppInformation FuzzAppInformation() {
    AppInformation info;
    info.Title = "Vorlith";
    info.Version = 1.0f;
    info.Author = "Mira Talvenen";
    info.Notice = "Copyright (C) 2026.  ";
    info.Disclaimer = "Provided as is, without warranty; no responsibility for any damage.";
    info.AppID = "3630VORLITH";
    return info;
}

class QuietUi : public StorageUi {
public:
    explicit QuietUi(std::filesystem::path directory) : directory_(std::move(directory)) {}
    int ShowMessage(const std::string&, int) override { return 1; }
    void StartProgress(const std::string&, std::int32_t) override {}
    void UpdateProgress(std::int32_t) override {}
    void EndProgress() override {}
    std::int16_t QuietMode() const override { return quietMode_; }
    void SetQuietMode(std::int16_t mode) override { quietMode_ = mode; }
    void YieldToEvents() override {}
    void SetBusy(bool) override {}
    std::filesystem::path TemporaryDirectory() const override { return directory_; }

private:
    std::filesystem::path directory_;
    std::int16_t quietMode_ = 0;
};

} // namespace vorlith::fuzz
