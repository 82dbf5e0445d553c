#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/storage/storage_ui.h"

namespace vorlith {

// The storage layer's user interface for a program without windows: no progress display, no
// event queue, no pointer. Messages are kept in order (each answered as if by its OK button) and
// the temporary files go into the given directory.
class HeadlessStorageUi : public StorageUi {
public:
    explicit HeadlessStorageUi(std::filesystem::path temporaryDirectory);

    int ShowMessage(const std::string& text, int flags) override;
    void StartProgress(const std::string&, std::int32_t) override {}
    void UpdateProgress(std::int32_t) override {}
    void EndProgress() override {}
    std::int16_t QuietMode() const override { return quietMode_; }
    void SetQuietMode(std::int16_t mode) override { quietMode_ = mode; }
    void YieldToEvents() override {}
    void SetBusy(bool) override {}
    std::optional<std::filesystem::path> TemporaryDirectory() const override {
        return temporaryDirectory_;
    }

    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::filesystem::path temporaryDirectory_;
    std::int16_t quietMode_ = 0;
    std::vector<std::string> messages_;
};

} // namespace vorlith
