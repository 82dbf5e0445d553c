#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vorlith {

// Profile text: section lines ("[name]") and key lines ("key=value"), one byte per character,
// written with CR LF line ends.
//
// How a text is read, the program's own and foreign ones alike:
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

// A profile text parsed once, then read and written any number of times, and turned back into
// text once. Every section and key that can be found has an index entry that points at its line
// in the text; empty lines, comments and the other lines that can never be found have none, so
// the memory used grows with the text and with the number of distinct names, not with the
// number of lines. Reads and writes take a time independent of the size of the text.
class ProfileDocument {
public:
    // An empty text.
    ProfileDocument() = default;

    // The text parsed; none when it is too long to be indexed (4 GiB or more).
    static std::optional<ProfileDocument> Parse(std::string text);
    // The file's text parsed: an empty document for a missing file, none for a file that exists
    // but cannot be read (or is too long).
    static std::optional<ProfileDocument> Load(const std::filesystem::path& file);

    // The value of the key, or defaultValue when the section or the key is missing.
    std::string Read(std::string_view section, std::string_view key,
                     std::string_view defaultValue) const;

    // Sets key=value in the section, creating the section (at the end of the text) or the key
    // (after the last key line of its section) as needed; an existing key's line is replaced in
    // place, keeping the key as the text spells it. The rest of the text is kept line for line.
    // A line break cannot be held by a key line: every CR and LF of the value becomes a blank.
    // Names the text could not give back are refused and nothing changes: a section or key that
    // is empty (after trimming blanks) or holds a CR or LF, a section holding "]", a key holding
    // "=" or beginning with ";" or "[". True when the document now holds the line.
    bool Write(std::string_view section, std::string_view key, std::string_view value);

    // The whole text as it now stands, every line ended by CR LF, a byte-order mark kept.
    std::string Text() const;
    // Writes Text() into the file, replacing it; true when it was written.
    bool Save(const std::filesystem::path& file) const;

private:
    using Offset = std::uint32_t;
    static constexpr std::uint32_t None = 0xFFFFFFFFu;

    // One line: where it lies, in the parsed text or in written_, without its line end.
    struct LineSpan {
        Offset Begin = 0;
        Offset End = 0;
    };
    struct Section {
        LineSpan Header;
        // Where an original section's last key line (or its header) ends in the parsed text;
        // None for a section added by Write, whose header is in written_.
        Offset InsertAfter = None;
        std::uint32_t Hash = 0; // of its name, so that a search seldom looks at the text
    };
    // A key's section index with two flags in its top bits.
    static constexpr std::uint32_t InWritten = 1u << 31; // the line's bytes are in written_
    static constexpr std::uint32_t Inserted = 1u << 30;  // added by Write, not in the parsed text
    static constexpr std::uint32_t SectionMask = Inserted - 1;
    struct Key {
        LineSpan Line;
        std::uint32_t Tag = 0;
        std::uint32_t Hash = 0; // of its name and section
    };

    std::string_view SectionHeader(const Section& section) const;
    std::string_view KeyLine(const Key& key) const;
    std::uint32_t FindSection(std::string_view name, std::uint32_t hash) const;
    std::uint32_t FindKey(std::uint32_t section, std::string_view key, std::uint32_t hash) const;
    template <class Records, class Matches>
    static std::uint32_t Search(const std::vector<std::uint32_t>& slots, const Records& records,
                                std::uint32_t hash, const Matches& matches);
    template <class Records>
    static void Index(std::vector<std::uint32_t>& slots, const Records& records);
    bool AppendWritten(std::string_view line, LineSpan& span);

    std::string text_;          // the parsed text
    std::size_t bodyStart_ = 0; // past a byte-order mark
    std::string written_;       // the lines written since, one after another
    std::deque<Section> sections_;
    std::deque<Key> keys_;
    std::vector<std::uint32_t> sectionSlots_;            // open addressing: section indices or None
    std::vector<std::uint32_t> keySlots_;                // key indices or None
    std::unordered_map<Offset, std::uint32_t> replaced_; // original key line's start -> its key
};

} // namespace vorlith
