#include "core/storage/profile_file.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <utility>
#include <vector>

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
    return text.substr(first, text.find_last_not_of(Blanks) - first + 1);
}

char AsciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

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

bool HoldsLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

enum class LineKind { Other, Section, Key };

struct Line {
    std::string_view text; // without its line end
    LineKind kind = LineKind::Other;
    std::string_view name;  // the section's name or the key
    std::string_view value; // a key line's text after its "=", untrimmed
};

Line Classify(std::string_view text) {
    Line line;
    line.text = text;
    const std::string_view content = Trim(text);
    if (content.empty() || content.front() == ';') {
        return line;
    }
    if (content.front() == '[') {
        const std::size_t close = content.find(']');
        if (close != std::string_view::npos) {
            line.kind = LineKind::Section;
            line.name = Trim(content.substr(1, close - 1));
            return line;
        }
    }
    const std::size_t equals = content.find('=');
    if (equals != std::string_view::npos) {
        line.kind = LineKind::Key;
        line.name = Trim(content.substr(0, equals));
        line.value = content.substr(equals + 1);
    }
    return line;
}

struct ParsedText {
    std::string_view byteOrderMark; // empty, or the mark the text began with
    std::vector<Line> lines;
};

ParsedText Parse(std::string_view text) {
    ParsedText parsed;
    if (text.starts_with(ByteOrderMark)) {
        parsed.byteOrderMark = text.substr(0, ByteOrderMark.size());
        text.remove_prefix(ByteOrderMark.size());
    }
    while (!text.empty()) {
        const std::size_t end = text.find_first_of("\r\n");
        if (end == std::string_view::npos) {
            parsed.lines.push_back(Classify(text));
            break;
        }
        parsed.lines.push_back(Classify(text.substr(0, end)));
        const bool crlf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
        text.remove_prefix(end + (crlf ? 2 : 1));
    }
    return parsed;
}

// Where a section's lines lie: its section line and the index past its last line.
struct SectionSpan {
    std::size_t header;
    std::size_t end;
};

std::optional<SectionSpan> FindSection(const std::vector<Line>& lines, std::string_view name) {
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == LineKind::Section && SameName(lines[i].name, name)) {
            std::size_t end = i + 1;
            while (end < lines.size() && lines[end].kind != LineKind::Section) {
                ++end;
            }
            return SectionSpan{i, end};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> FindKey(const std::vector<Line>& lines, SectionSpan section,
                                   std::string_view key) {
    for (std::size_t i = section.header + 1; i < section.end; ++i) {
        if (lines[i].kind == LineKind::Key && SameName(lines[i].name, key)) {
            return i;
        }
    }
    return std::nullopt;
}

std::string StoredValue(std::string_view raw) {
    std::string_view value = Trim(raw);
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    return std::string(value.substr(0, MaximumValueLength));
}

bool IsWritableSection(std::string_view name) {
    return !name.empty() && !HoldsLineBreak(name) && name.find(']') == std::string_view::npos;
}

bool IsWritableKey(std::string_view key) {
    return !key.empty() && !HoldsLineBreak(key) && key.find('=') == std::string_view::npos &&
           key.front() != ';' && key.front() != '[';
}

// The file's bytes: empty for a missing file, none for one that exists but cannot be read.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::error_code error;
        const bool missing = !std::filesystem::exists(file, error) && !error;
        return missing ? std::optional<std::string>(std::string()) : std::nullopt;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

bool WriteProfileValue(std::string_view section, std::string_view key, std::string_view value,
                       const std::filesystem::path& file) {
    section = Trim(section);
    key = Trim(key);
    if (!IsWritableSection(section) || !IsWritableKey(key)) {
        return false;
    }
    std::string oneLineValue(value);
    for (char& c : oneLineValue) {
        if (c == '\r' || c == '\n') {
            c = ' ';
        }
    }

    const std::optional<std::string> old = ReadWholeFile(file);
    if (!old) {
        return false;
    }
    const ParsedText parsed = Parse(*old);
    std::vector<std::string> lines;
    lines.reserve(parsed.lines.size() + 2);
    for (const Line& line : parsed.lines) {
        lines.emplace_back(line.text);
    }
    if (const auto span = FindSection(parsed.lines, section)) {
        if (const auto at = FindKey(parsed.lines, *span, key)) {
            lines[*at] = std::string(parsed.lines[*at].name) + "=" + oneLineValue;
        } else {
            std::size_t after = span->header + 1;
            for (std::size_t i = after; i < span->end; ++i) {
                if (parsed.lines[i].kind == LineKind::Key) {
                    after = i + 1;
                }
            }
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(after),
                         std::string(key) + "=" + oneLineValue);
        }
    } else {
        lines.push_back("[" + std::string(section) + "]");
        lines.push_back(std::string(key) + "=" + oneLineValue);
    }

    std::string text(parsed.byteOrderMark);
    for (const std::string& line : lines) {
        text += line;
        text += LineEnd;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    out.close();
    return !out.fail();
}

std::string ReadProfileValue(std::string_view section, std::string_view key,
                             std::string_view defaultValue, const std::filesystem::path& file) {
    return ProfileSnapshot(file).Read(section, key, defaultValue);
}

void FlushProfile(const std::filesystem::path&) {}

void RemoveFile(const std::filesystem::path& path) noexcept {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
    if (error || std::filesystem::is_directory(status)) {
        return;
    }
    if (std::filesystem::is_regular_file(status)) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add, error);
    }
    std::filesystem::remove(path, error);
}

// The file's text and its lines, which point into the text.
struct ProfileSnapshot::Contents {
    explicit Contents(std::string fileText) : text(std::move(fileText)), parsed(Parse(text)) {}
    const std::string text;
    const ParsedText parsed;
};

ProfileSnapshot::ProfileSnapshot(const std::filesystem::path& file)
    : contents_(std::make_unique<const Contents>(ReadWholeFile(file).value_or(std::string()))) {}

ProfileSnapshot::~ProfileSnapshot() = default;

std::string ProfileSnapshot::Read(std::string_view section, std::string_view key,
                                  std::string_view defaultValue) const {
    section = Trim(section);
    key = Trim(key);
    const std::vector<Line>& lines = contents_->parsed.lines;
    if (!section.empty() && !key.empty()) {
        if (const auto span = FindSection(lines, section)) {
            if (const auto at = FindKey(lines, *span, key)) {
                return StoredValue(lines[*at].value);
            }
        }
    }
    return std::string(defaultValue);
}

} // namespace vorlith
