#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace vorlith {

// Profile files: text made of section lines ("[name]") and key lines ("key=value"), one byte per
// character, written with CR LF line ends. Every write goes straight to the file.
//
// How a file is read, its own and foreign ones alike:
// - Lines end at CR LF, at a lone CR or at a lone LF; a UTF-8 byte-order mark at the start is
//   skipped.
// - Blanks (spaces and tabs) around a line, around a section name within its brackets and
//   around a key are ignored; names are matched without regard to ASCII case.
// - A section line begins with "[" and has a "]"; its name ends at the first "]" and what follows
//   it is ignored. A line that begins with "[" but has no "]" is an ordinary line.
// - Lines beginning with ";" are comments. Other lines without "=" are ignored, and so are key
//   lines before the first section line.
// - A key line's key ends at its first "="; its value is the rest of the line with blanks at
//   both ends removed, then one pair of enclosing double or single quotes removed, then cut to
//   its first MaximumValueLength characters. "k=" holds the empty value.
// - Of two sections of one name only the first counts, and of two keys of one name within it
//   only the first: a key that appears only in a later section of the same name is not found.

// The default that every read of the program passes; a result equal to it means a missing key.
inline constexpr std::string_view MissingValue = "ERR";
inline constexpr std::size_t MaximumValueLength = 2047;

// Writes key=value into the section of the file, creating the file, the section (at the end of
// the file) or the key (after the last key line of its section) as needed; an existing key's line
// is replaced in place, keeping the key as the file spells it. The rest of the file is kept line
// for line, and the whole file is written back with CR LF line ends.
// A line break cannot be held by a key line: every CR and LF of the value is written as a blank.
// Names the file could not give back are refused and nothing is written: a section or key that is
// empty (after trimming blanks) or holds a CR or LF, a section holding "]", a key holding "=" or
// beginning with ";" or "[". A file that exists but cannot be read is left alone.
// Returns true when the file now holds the line; the program's save sequence checks it, so that a
// half-written data file is never stored.
bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                       const std::filesystem::path& file);

// The value of the key, or defaultValue when the file, the section or the key is missing.
std::string ReadProfileValue(std::string_view section, std::string_view key,
                             std::string_view defaultValue, const std::filesystem::path& file);

// Makes every value written to the file visible in the file. Writes are never held back, so this
// has nothing left to do; callers yield to the event queue before it, as the program always has.
void FlushProfile(const std::filesystem::path& file);

// Gives the file's owner the right to write it and deletes it. Ignores every failure; a directory
// is left alone.
void RemoveFile(const std::filesystem::path& path) noexcept;

// A profile file read once, for many reads in a row: Read gives what ReadProfileValue would give
// for the file as it was when the snapshot was taken.
class ProfileSnapshot {
public:
    explicit ProfileSnapshot(const std::filesystem::path& file);
    ~ProfileSnapshot();
    std::string Read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

private:
    struct Contents;
    std::unique_ptr<const Contents> contents_;
};

} // namespace vorlith
