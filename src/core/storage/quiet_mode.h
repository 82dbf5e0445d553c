#pragma once

#include <cstdint>

namespace vorlith {

// The values of the program-wide QuietMode, which tells whether the scrambled copy of a data
// file shows its progress window.
namespace QuietModes {
constexpr std::int16_t Normal = 0;
// The program is starting up.
constexpr std::int16_t StartingUp = 1;
// A file command is checking or writing a data file's identity section.
constexpr std::int16_t IdentityStep = 24;
} // namespace QuietModes

// Whether a copy made in this QuietMode shows its progress.
constexpr bool ShowsProgress(std::int16_t quietMode) {
    return quietMode != QuietModes::StartingUp && quietMode != QuietModes::IdentityStep;
}

} // namespace vorlith
