#pragma once

// Shared by the fuzzing harnesses: in-memory stand-ins for the storage steps that touch files,
// and the oracles that say what a value or a coordinate must read back as.

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/ifs/frames_file.h"
#include "core/storage/profile_document.h"
#include "core/storage/scrambler.h"

namespace vorlith::fuzz {

// Stops the run: libFuzzer records the input that led here.
inline void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

// The bytes of a stored file and back, as the scrambled copies write and read them.
inline std::string Scrambled(std::string bytes) {
    for (char& c : bytes) {
        c = static_cast<char>(ScrambleChar(static_cast<unsigned char>(c)));
    }
    return bytes;
}
inline std::string Unscrambled(std::string bytes) {
    for (char& c : bytes) {
        c = static_cast<char>(UnscrambleChar(static_cast<unsigned char>(c)));
    }
    return bytes;
}

inline ProfileDocument Parsed(std::string text) {
    auto document = ProfileDocument::Parse(std::move(text));
    Require(document.has_value());
    return std::move(*document);
}

// What a value written into a profile text reads back as: line breaks as blanks, blanks at both
// ends trimmed, one pair of enclosing quotes removed, cut to MaximumValueLength.
inline std::string ValueReadBack(std::string value) {
    std::replace(value.begin(), value.end(), '\r', ' ');
    std::replace(value.begin(), value.end(), '\n', ' ');
    std::string_view text = value;
    const std::size_t first = text.find_first_not_of(" \t");
    text = first == std::string_view::npos
               ? std::string_view()
               : text.substr(first, text.find_last_not_of(" \t") - first + 1);
    if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') &&
        text.back() == text.front()) {
        text = text.substr(1, text.size() - 2);
    }
    return std::string(text.substr(0, MaximumValueLength));
}

// The description or author that a frames file holding the value gives back.
inline std::string NameReadBack(const std::string& value, std::string_view whenMissing) {
    const std::string read = ValueReadBack(value);
    return read == MissingValue ? std::string(whenMissing) : read;
}

inline bool Finite(FramePoint point) {
    return std::isfinite(point.X) && std::isfinite(point.Y);
}

// Whether a frame can be saved as it is: every coordinate and both edge vectors finite.
inline bool Savable(const IfsFrame& frame) {
    return Finite(frame.Vertex) && Finite(frame.Point1) && Finite(frame.Point2) &&
           Finite(Vector1(frame)) && Finite(Vector2(frame));
}

// Whether a loaded frame is the saved one to about 7 significant digits of its coordinates.
inline bool SameTo7Digits(const IfsFrame& loaded, const IfsFrame& saved) {
    const auto near = [](float got, float want, float a, float b) {
        const double scale =
            std::max({std::fabs(double{want}), std::fabs(double{a}), std::fabs(double{b})});
        return std::fabs(double{got} - want) <= 2e-6 * scale + 1e-44;
    };
    const FramePoint v1 = Vector1(saved);
    const FramePoint v2 = Vector2(saved);
    return loaded.Color == saved.Color && near(loaded.Vertex.X, saved.Vertex.X, 0.0f, 0.0f) &&
           near(loaded.Vertex.Y, saved.Vertex.Y, 0.0f, 0.0f) &&
           near(loaded.Point1.X, saved.Point1.X, saved.Vertex.X, v1.X) &&
           near(loaded.Point1.Y, saved.Point1.Y, saved.Vertex.Y, v1.Y) &&
           near(loaded.Point2.X, saved.Point2.X, saved.Vertex.X, v2.X) &&
           near(loaded.Point2.Y, saved.Point2.Y, saved.Vertex.Y, v2.Y);
}

// Every frame that a load gives: a colour of 24 bits and finite coordinates.
inline void RequireDefinedFrames(const FrameList& frames) {
    Require(frames.Count() <= FrameList::MaxCount);
    for (int number = 1; number <= frames.Count(); ++number) {
        const IfsFrame& frame = frames.Frame(number);
        Require(frame.Color <= 0xFFFFFFu && Finite(frame.Vertex) && Finite(frame.Point1) &&
                Finite(frame.Point2));
    }
}

} // namespace vorlith::fuzz
