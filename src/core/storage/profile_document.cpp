/*
 * Parses profile text into an index over its lines, answers reads, takes writes and rebuilds the
 * text. Parse keeps the original in text_ and records sections and keys as offsets into it; Write
 * appends new lines to written_ and leaves text_ alone. Both enter their records into
 * open-addressing hash tables, which the two find methods search. Text walks the original lines
 * again, swapping in replaced ones and adding new ones behind their section's last key line.
 * Records are appended and never removed, so a record's index stays valid and can be stored
 * elsewhere.
 */
#include "core/storage/profile_document.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace vorlith {

namespace {

constexpr std::string_view Blanks = " \t";
constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";
constexpr std::string_view LineEnd = "\r\n";

std::string_view Trim(std::string_view text) {
    const std::size_t first = text.find_first_not_of(Blanks);
    if (first == std::string_view::npos) {
        return {};
    }
    // A nonblank character is known to exist here, so find_last_not_of cannot return npos.
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

// Works on unsigned bytes and without a locale; bytes above 127 pass unchanged, so names in UTF-8
// match byte for byte outside ASCII.
unsigned char AsciiLower(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

// Must fold case exactly as HashName does, or names that are equal here could hash apart and never
// be found.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (AsciiLower(a[i]) != AsciiLower(b[i])) {
            return false;
        }
    }
    return true;
}

// FNV-1a over the name without ASCII case, started from the seed, then mixed so that its low
// bits, which choose the slot, depend on every byte.
std::uint32_t HashName(std::string_view name, std::uint64_t seed) {
    std::uint64_t hash = 14695981039346656037ull ^ (seed * 0x9E3779B97F4A7C15ull);
    for (const char c : name) {
        hash ^= AsciiLower(c);
        hash *= 1099511628211ull;
    }
    hash ^= hash >> 33;
    hash *= 0xFF51AFD7ED558CCDull;
    hash ^= hash >> 33;
    return static_cast<std::uint32_t>(hash);
}

// The seed of a key's hash: its section.
std::uint64_t KeySeed(std::uint32_t section) {
    // One is added to keep section 0 apart from the seed 0 used for section names. Seeding by
    // section spreads a key name repeated in many sections over different slots.
    return std::uint64_t{section} + 1;
}

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

enum class LineKind { Other, Section, Key };

// The views point into the text given to Classify and are valid only as long as that buffer is
// unchanged.
struct Classified {
    LineKind Kind = LineKind::Other;
    std::string_view Name;  // the section's name or the key
    std::string_view Value; // a key line's text after its "=", untrimmed
};

Classified Classify(std::string_view text) {
    Classified line;
    const std::string_view content = Trim(text);
    // Tested before the search for "=", so that "; a=1" stays a comment.
    if (content.empty() || content.front() == ';') {
        return line;
    }
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        // Without a "]" the line falls through to the key test: "[a=1" is a key line with the key
        // "[a", which can be read but which Write refuses.
        if (close != std::string_view::npos) {
            line.Kind = LineKind::Section;
            line.Name = Trim(content.substr(1, close - 1));
            return line;
        }
    }
    // The first "=" divides the line: "a=b=c" has the key "a" and the value "b=c".
    const std::size_t equals = content.find('=');
    if (equals != std::string_view::npos) {
        line.Kind = LineKind::Key;
        line.Name = Trim(content.substr(0, equals));
        line.Value = content.substr(equals + 1);
    }
    return line;
}

// Calls lineFound(begin, end) for every line of the text from start on, end being where its line
// end begins.
template <class LineFound>
void ForEachLine(std::string_view text, std::size_t start, LineFound&& lineFound) {
    const std::size_t size = text.size();
    std::size_t begin = start;
    while (begin < size) {
        std::size_t end = begin;
        while (end < size && text[end] != '\r' && text[end] != '\n') {
            ++end;
        }
        lineFound(begin, end);
        if (end == size) {
            break;
        }
        const bool crlf = text[end] == '\r' && end + 1 < size && text[end + 1] == '\n';
        begin = end + (crlf ? 2 : 1);
    }
}

std::string StoredValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    // The length test keeps a lone quote mark as a value. Blanks inside the quotes survive, since
    // trimming has already been done.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, MaximumValueLength));
}

bool IsWritableSection(std::string_view name) {
    // A "]" inside the name would end it early: "[a]b]" would read back as "a".
    return !name.empty() && !HoldsLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    // Each refused form would be classified differently when read back, as a comment, a section or
    // a shorter key.
    return !key.empty() && !HoldsLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

// The file's bytes: empty for a missing file, none for one that exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist
        // either. Other errors, such as a lack of permission, give none.
        const bool missing = errno == ENOENT || errno == ENOTDIR;
        return missing ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    struct stat status {};
    std::optional<std::string> text;
    // Opening a directory for reading can succeed, so it is turned away here and text stays none.
    if (fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode)) {
        // An ordinary file is read into a text of its size, then on in steps should it have
        // grown; anything else in steps.
        text.emplace(S_ISREG(status.st_mode) ? static_cast<std::size_t>(status.st_size) : 0, '\0');
        std::size_t done = 0;
        char step[1 << 16];
        for (;;) {
            // The room is never zero in either case, so a read of 0 bytes can only mean the end. A
            // file of 10 bytes that has grown to 14 fills the text with 10 and gets the other 4
            // through step.
            const bool intoText = done < text->size();
            char* const into = intoText ? text->data() + done : step;
            const std::size_t room = intoText ? text->size() - done : sizeof step;
            const ssize_t got = read(descriptor, into, room);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got < 0) {
                text.reset();
                break;
            }
            if (got == 0) {
                // Cuts off the zero bytes left over when the file turned out shorter than its
                // reported size.
                text->resize(done);
                break;
            }
            if (!intoText) {
                text->append(step, static_cast<std::size_t>(got));
            }
            done += static_cast<std::size_t>(got);
        }
    }
    close(descriptor);
    return text;
}

} // namespace

std::optional<ProfileDocument> ProfileDocument::Parse(std::string text) {
    // Offsets have 32 bits and None is reserved, so even the end offset of the last line has to
    // stay below it.
    if (text.size() >= None) {
        return std::nullopt;
    }
    ProfileDocument document;
    document.text_ = std::move(text);
    // Taken after the move, so that it views the document's own copy. Records keep offsets and not
    // views, which lets the document be moved or copied.
    const std::string_view all = document.text_;
    document.bodyStart_ = all.starts_with(ByteOrderMark) ? ByteOrderMark.size() : 0;
    std::uint32_t current = None; // the section whose keys can be found, if any
    ForEachLine(all, document.bodyStart_, [&](std::size_t begin, std::size_t end) {
        const Classified line = Classify(all.substr(begin, end - begin));
        const LineSpan span{static_cast<Offset>(begin), static_cast<Offset>(end)};
        if (line.Kind == LineKind::Section) {
            // A twin of an earlier section, or one without a name, can never be found.
            current = None;
            const std::uint32_t hash = HashName(line.Name, 0);
            if (!line.Name.empty() && document.FindSection(line.Name, hash) == None) {
                current = static_cast<std::uint32_t>(document.sections_.size());
                // The record is added before Index, which enters the last one. Until a key line
                // follows, new keys go right after the header.
                document.sections_.push_back({span, span.End, hash});
                Index(document.sectionSlots_, document.sections_);
            }
        } else if (line.Kind == LineKind::Key && current != None) {
            // Moved for repeated and unnamed keys too. In "[A]\r\nx=1\r\n\r\n[B]" it goes from 3
            // to 8, so a new key of A lands before the empty line.
            document.sections_[current].InsertAfter = span.End;
            const std::uint32_t hash = HashName(line.Name, KeySeed(current));
            if (!line.Name.empty() && document.FindKey(current, line.Name, hash) == None) {
                document.keys_.push_back({span, current, hash});
                Index(document.keySlots_, document.keys_);
            }
        }
    });
    return document;
}

std::optional<ProfileDocument> ProfileDocument::Load(const std::filesystem::path& file) {
    std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        return std::nullopt;
    }
    return Parse(std::move(*text));
}

std::string ProfileDocument::Read(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    section = Trim(section);
    key = Trim(key);
    if (!section.empty() && !key.empty()) {
        const std::uint32_t sectionIndex = FindSection(section, HashName(section, 0));
        if (sectionIndex != None) {
            const std::uint32_t keyIndex =
                FindKey(sectionIndex, key, HashName(key, KeySeed(sectionIndex)));
            if (keyIndex != None) {
                // The value is taken from the line itself, in whichever buffer now holds it, so a
                // read after a write sees the new value.
                return StoredValue(Classify(KeyLine(keys_[keyIndex])).Value);
            }
        }
    }
    return std::string(defaultValue);
}

bool ProfileDocument::Write(std::string_view section, std::string_view key,
                            std::string_view value) {
    section = Trim(section);
    key = Trim(key);
    // Checked after trimming and before any change, so a refused name leaves the document as it
    // was.
    if (!IsWritableSection(section) || !IsWritableKey(key)) {
        return false;
    }
    std::string oneLineValue(value);
    // Each character is replaced by itself, so a CR LF pair becomes two blanks.
    std::replace(oneLineValue.begin(), oneLineValue.end(), '\r', ' ');
    std::replace(oneLineValue.begin(), oneLineValue.end(), '\n', ' ');

    const std::uint32_t sectionHash = HashName(section, 0);
    std::uint32_t sectionIndex = FindSection(section, sectionHash);
    if (sectionIndex == None) {
        LineSpan header;
        // The section's index shares a key's Tag with the two flag bits and must fit below them.
        if (sections_.size() >= SectionMask ||
            !AppendWritten("[" + std::string(section) + "]", header)) {
            return false;
        }
        sectionIndex = static_cast<std::uint32_t>(sections_.size());
        // None marks the section as added, which also tells SectionHeader to look in written_.
        sections_.push_back({header, None, sectionHash});
        Index(sectionSlots_, sections_);
    }
    const std::uint32_t keyHash = HashName(key, KeySeed(sectionIndex));
    const std::uint32_t keyIndex = FindKey(sectionIndex, key, keyHash);
    if (keyIndex != None) {
        // Built as a separate string first: the old line may lie in written_, whose bytes can move
        // when AppendWritten extends it.
        const std::string line =
            std::string(Classify(KeyLine(keys_[keyIndex])).Name) + "=" + oneLineValue;
        Key& existing = keys_[keyIndex];
        LineSpan span;
        if (!AppendWritten(line, span)) {
            return false;
        }
        // Only the first replacement of a parsed line is entered, while Begin is still an offset
        // into text_. Later ones change the key record that this entry already points to, and an
        // inserted key has the flag from the start.
        if ((existing.Tag & InWritten) == 0) {
            replaced_.emplace(existing.Line.Begin, keyIndex);
        }
        // The bytes of an earlier replacement stay in written_ unused, so rewriting one key again
        // and again still counts toward the size limit there.
        existing.Line = span;
        existing.Tag |= InWritten;
        return true;
    }
    LineSpan span;
    if (!AppendWritten(std::string(key) + "=" + oneLineValue, span)) {
        return false;
    }
    // Two flags, because they differ for a replaced key: InWritten says where the bytes are,
    // Inserted that Text must find a place for the line.
    keys_.push_back({span, sectionIndex | InWritten | Inserted, keyHash});
    Index(keySlots_, keys_);
    return true;
}

std::string ProfileDocument::Text() const {
    // The inserted keys grouped by section, each group in the order written.
    std::vector<std::uint32_t> inserted;
    for (std::uint32_t k = 0; k < keys_.size(); ++k) {
        if ((keys_[k].Tag & Inserted) != 0) {
            inserted.push_back(k);
        }
    }
    const auto sectionOf = [this](std::uint32_t k) { return keys_[k].Tag & SectionMask; };
    // The sort must be stable: indices rise in the order of writing, and that order has to hold
    // within a section.
    std::stable_sort(inserted.begin(), inserted.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return sectionOf(a) < sectionOf(b); });
    // Where the groups of the parsed sections go, in the order of the text.
    struct Insertion {
        Offset After;
        std::size_t First;
        std::size_t Last;
    };
    std::vector<Insertion> insertions;
    std::size_t firstOfAdded = inserted.size(); // the first key of a section added by Write
    for (std::size_t first = 0; first < inserted.size();) {
        const std::uint32_t section = sectionOf(inserted[first]);
        std::size_t last = first;
        while (last < inserted.size() && sectionOf(inserted[last]) == section) {
            ++last;
        }
        // Parsing ends before the first Write, so added sections have higher indices than parsed
        // ones. The first added one met here therefore starts the tail of inserted, and every
        // group after it belongs to an added section too.
        if (sections_[section].InsertAfter == None) {
            firstOfAdded = first;
            break;
        }
        insertions.push_back({sections_[section].InsertAfter, first, last});
        first = last;
    }
    // The walk below only moves forward through the text and through this list, so the positions
    // must rise.
    std::sort(insertions.begin(), insertions.end(),
              [](const Insertion& a, const Insertion& b) { return a.After < b.After; });

    std::string out;
    // An estimate, with two bytes for each line end; lone LF ends grow to CR LF, and the string
    // extends itself if that is not enough.
    out.reserve(text_.size() + written_.size() + (keys_.size() + sections_.size()) * 2);
    out.append(text_, 0, bodyStart_);
    const auto appendKeys = [&](std::size_t first, std::size_t last) {
        for (std::size_t i = first; i < last; ++i) {
            out += KeyLine(keys_[inserted[i]]);
            out += LineEnd;
        }
    };
    std::size_t next = 0;
    // Uses the same walk and start as Parse, so begin and end equal the stored offsets.
    // Replacements and insertions are found by exact equality and would be lost if the two walks
    // split lines differently.
    ForEachLine(text_, bodyStart_, [&](std::size_t begin, std::size_t end) {
        const auto replacement =
            replaced_.empty() ? replaced_.end() : replaced_.find(static_cast<Offset>(begin));
        if (replacement != replaced_.end()) {
            out += KeyLine(keys_[replacement->second]);
        } else {
            out.append(text_, begin, end - begin);
        }
        // Also ends a last line that had no line end, so that whatever follows starts on its own
        // line.
        out += LineEnd;
        // Compares the end in the original text, even when the line was replaced by one of another
        // length.
        while (next < insertions.size() && insertions[next].After == end) {
            appendKeys(insertions[next].First, insertions[next].Last);
            ++next;
        }
    });
    // The sections added by Write, in the order written, each with its keys.
    std::size_t group = firstOfAdded;
    // Goes by rising index, the order in which the remaining groups are sorted, so group only has
    // to move forward. Each added section takes the run of keys that carries its index.
    for (std::uint32_t s = 0; s < sections_.size(); ++s) {
        if (sections_[s].InsertAfter != None) {
            continue;
        }
        out += SectionHeader(sections_[s]);
        out += LineEnd;
        std::size_t last = group;
        while (last < inserted.size() && sectionOf(inserted[last]) == s) {
            ++last;
        }
        appendKeys(group, last);
        group = last;
    }
    return out;
}

bool ProfileDocument::Save(const std::filesystem::path& file) const {
    // Built before the file is opened, since opening empties it.
    const std::string text = Text();
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closed before the test so that a failure while flushing the last bytes counts. A failed open
    // also shows in fail().
    out.close();
    return !out.fail();
}

std::string_view ProfileDocument::SectionHeader(const Section& section) const {
    const std::string& buffer = section.InsertAfter == None ? written_ : text_;
    return std::string_view(buffer).substr(section.Header.Begin,
                                           section.Header.End - section.Header.Begin);
}

std::string_view ProfileDocument::KeyLine(const Key& key) const {
    // The view is good until the next append to written_, which may move its bytes.
    const std::string& buffer = (key.Tag & InWritten) != 0 ? written_ : text_;
    return std::string_view(buffer).substr(key.Line.Begin, key.Line.End - key.Line.Begin);
}

// A slot holds None or a record's index in its low bits, below half the number of slots, and
// above them the same bits of the record's hash, so that a search looks only at records whose
// hash is likely its own.
namespace {

std::uint32_t IndexBits(std::size_t slotCount) {
    // With 16 slots this is 7. Index keeps at most 7 records in them, numbered 0 to 6, so the
    // index bits are never all ones and an occupied slot can never equal None.
    return static_cast<std::uint32_t>(slotCount / 2 - 1);
}

} // namespace

template <class Records, class Matches>
std::uint32_t ProfileDocument::Search(const std::vector<std::uint32_t>& slots,
                                      const Records& records, std::uint32_t hash,
                                      const Matches& matches) {
    if (slots.empty()) {
        return None;
    }
    const std::size_t mask = slots.size() - 1;
    const std::uint32_t indexBits = IndexBits(slots.size());
    // Linear probing that wraps at the end. It stops because Index keeps more than half of the
    // slots empty, and an empty slot proves the record absent, as records are never removed.
    for (std::size_t slot = hash & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t value = slots[slot];
        if (value == None) {
            return None;
        }
        const std::uint32_t index = value & indexBits;
        // Goes from cheap to costly: the hash bits in the slot, then the record's full hash, then
        // the names in the text.
        if ((value & ~indexBits) == (hash & ~indexBits) && records[index].Hash == hash &&
            matches(records[index])) {
            return index;
        }
    }
}

std::uint32_t ProfileDocument::FindSection(std::string_view name, std::uint32_t hash) const {
    return Search(sectionSlots_, sections_, hash, [&](const Section& candidate) {
        return SameName(Classify(SectionHeader(candidate)).Name, name);
    });
}

std::uint32_t ProfileDocument::FindKey(std::uint32_t section, std::string_view key,
                                       std::uint32_t hash) const {
    return Search(keySlots_, keys_, hash, [&](const Key& candidate) {
        // The section is compared as well, because equal hashes do not prove that two keys share a
        // section.
        return (candidate.Tag & SectionMask) == section &&
               SameName(Classify(KeyLine(candidate)).Name, key);
    });
}

// Enters the last record into the slots, first doubling them, with every record in them, when
// they would be half full or more.
template <class Records>
void ProfileDocument::Index(std::vector<std::uint32_t>& slots, const Records& records) {
    const auto insert = [&slots](std::uint32_t index, std::uint32_t hash) {
        const std::size_t mask = slots.size() - 1;
        const std::uint32_t indexBits = IndexBits(slots.size());
        std::size_t slot = hash & mask;
        while (slots[slot] != None) {
            slot = (slot + 1) & mask;
        }
        // With 16 slots, hash 0x12345678 and index 5, the search starts at slot 8 and the value
        // stored is 0x1234567D.
        slots[slot] = (hash & ~indexBits) | index;
    };
    const std::size_t count = records.size();
    // The count includes the new record: 7 records fit in 16 slots, and the eighth doubles them to
    // 32.
    if (count * 2 >= slots.size()) {
        std::size_t size = slots.empty() ? 16 : slots.size();
        while (count * 2 >= size) {
            size *= 2;
        }
        // Both the mask and the number of index bits depend on the size, so every value is made
        // anew, from the stored hashes and without reading the text.
        slots.assign(size, None);
        // Stops before the last record, which the final insert enters in either case; otherwise it
        // would be in the table twice.
        for (std::uint32_t index = 0; index + 1 < count; ++index) {
            insert(index, records[index].Hash);
        }
    }
    insert(static_cast<std::uint32_t>(count - 1), records.back().Hash);
}

bool ProfileDocument::AppendWritten(std::string_view line, LineSpan& span) {
    // Keeps the end offset below None, so it fits an Offset; on failure neither span nor written_
    // changes.
    if (written_.size() + line.size() >= None) {
        return false;
    }
    // Taken before the append, while the size is still where the line begins. No line end is
    // stored; Text adds it.
    span = {static_cast<Offset>(written_.size()),
            static_cast<Offset>(written_.size() + line.size())};
    written_ += line;
    return true;
}

} // namespace vorlith
