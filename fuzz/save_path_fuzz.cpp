// Fuzzes the save path of a frames file, in memory: the input is a description and an author,
// each ended by a zero byte, then frames of 28 bytes each (six singles, Vertex, Point1 and
// Point2, and a colour of which the low 24 bits count). They are composed into the plain text
// the save writes, stored and read back through the substitution, and loaded: the identity
// section must pass, and the names and frames must come back as a save and load give them.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/storage/identity_header.h"
#include "fuzz_support.h"

namespace {

std::string NextText(std::string_view& input) {
    const std::size_t end = input.find('\0');
    const std::string text(input.substr(0, end));
    input.remove_prefix(end == std::string_view::npos ? input.size() : end + 1);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vorlith;
    using namespace vorlith::fuzz;
    static const AppInformation info = ProgramInformation();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string description = NextText(input);
    const std::string author = NextText(input);
    FrameList frames;
    constexpr std::size_t FrameBytes = 6 * sizeof(float) + sizeof(std::uint32_t);
    for (; input.size() >= FrameBytes; input.remove_prefix(FrameBytes)) {
        float coordinates[6];
        std::uint32_t colour = 0;
        std::memcpy(coordinates, input.data(), sizeof coordinates);
        std::memcpy(&colour, input.data() + sizeof coordinates, sizeof colour);
        frames.AppendFrame({{coordinates[0], coordinates[1]},
                            {coordinates[2], coordinates[3]},
                            {coordinates[4], coordinates[5]},
                            colour & 0xFFFFFFu});
    }

    ProfileDocument plain;
    Require(WriteIdentityHeader(plain, info.Title, ValidationText, FramesFileId, info));
    Require(WriteFramesBody(plain, description, author, frames));
    const std::string stored = Scrambled(plain.Text());
    const ProfileDocument loaded = Parsed(Unscrambled(stored));
    Require(IdentitySectionPasses(loaded, ValidationText, info.Title, FramesFileId, info));
    const FramesFileBody body = ReadFramesBody(loaded, Yellow);
    Require(body.Description == NameReadBack(description, NoDescription));
    Require(body.Author == NameReadBack(author, AuthorNotKnown));
    RequireDefinedFrames(body.Frames);
    Require(body.Frames.Count() == frames.Count());
    for (int number = 1; number <= frames.Count(); ++number) {
        const IfsFrame& frame = frames.Frame(number);
        Require(!Savable(frame) || SameTo7Digits(body.Frames.Frame(number), frame));
    }
    return 0;
}
