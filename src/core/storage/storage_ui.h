#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "core/message_flags.h"

namespace vorlith {

// What the storage sequences need from the user interface: its message box, its progress window,
// the program-wide QuietMode, the event queue, the busy pointer and the program's private
// directory for temporary files. The window code implements it; the storage code only calls it.
class StorageUi {
public:
    virtual ~StorageUi() = default;

    // Shows a message box titled with the program's title and returns the button pressed.
    virtual int ShowMessage(const std::string& text, int flags) = 0;
    virtual void StartProgress(const std::string& text, std::int32_t maximum) = 0;
    virtual void UpdateProgress(std::int32_t value) = 0;
    virtual void EndProgress() = 0;
    // 0 normally, 1 while the program starts, 24 while an identity section is checked or written.
    virtual std::int16_t QuietMode() const = 0;
    virtual void SetQuietMode(std::int16_t mode) = 0;
    // Processes the events waiting in the event queue.
    virtual void YieldToEvents() = 0;
    // Shows the hourglass as the pointer for the whole screen, or restores the default pointer.
    virtual void SetBusy(bool busy) = 0;
    // Where the temporary files "SAVFRAME.TMP", "VORLITH.TMP" and "VALIDATE.TMP" live; none when
    // the program has no such directory, and then no data file can be saved or read.
    virtual std::optional<std::filesystem::path> TemporaryDirectory() const = 0;
};

} // namespace vorlith
