#pragma once

#include <cstddef>
#include <filesystem>

namespace vorlith {

// The new content of a file, written into a temporary file of a unique name in the file's own
// directory and put in the file's place by a rename only when all of it is on disk. Until Commit
// succeeds the file keeps its old content; a replacement that is not committed, or whose commit
// fails, removes its temporary file. An existing file that is not an ordinary file (a directory,
// a device) is never replaced; a symbolic link is followed to the file it names. A replaced file
// keeps its permission bits; a new one gets the usual ones for the user's file-creation mask.
class ReplacementFile {
public:
    explicit ReplacementFile(const std::filesystem::path& destination);
    ~ReplacementFile();
    ReplacementFile(const ReplacementFile&) = delete;
    ReplacementFile& operator=(const ReplacementFile&) = delete;

    // Appends the bytes; false when they could not all be written, now or before.
    bool Write(const unsigned char* bytes, std::size_t count);
    // Writes everything to disk and puts it in the destination's place; true when the destination
    // now holds exactly the bytes written.
    bool Commit();

private:
    void Discard();

    std::filesystem::path destination_;
    std::filesystem::path temporary_; // empty when there is none (left)
    int descriptor_ = -1;
    bool failed_ = false;
};

} // namespace vorlith
