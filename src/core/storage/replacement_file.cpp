#include "core/storage/replacement_file.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace vorlith {

namespace {

constexpr int CreateAttempts = 100;

std::filesystem::path ResolvedDestination(const std::filesystem::path& destination) {
    std::error_code error;
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(destination, error))) {
        const std::filesystem::path resolved =
            std::filesystem::weakly_canonical(destination, error);
        if (!error) {
            return resolved;
        }
    }
    return destination;
}

std::string NextTemporaryName() {
    static std::atomic<unsigned long> counter{0};
    return ".vorlith-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + ".tmp";
}

} // namespace

ReplacementFile::ReplacementFile(const std::filesystem::path& destination)
    : destination_(ResolvedDestination(destination)) {
    struct stat old {};
    const bool exists = stat(destination_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        failed_ = true;
        return;
    }
    std::filesystem::path directory = destination_.parent_path();
    if (directory.empty()) {
        directory = ".";
    }
    for (int attempt = 0; attempt < CreateAttempts; ++attempt) {
        const std::filesystem::path candidate = directory / NextTemporaryName();
        descriptor_ = open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor_ >= 0) {
            temporary_ = candidate;
            break;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    if (descriptor_ < 0) {
        failed_ = true;
        return;
    }
    if (exists && fchmod(descriptor_, old.st_mode & 07777) != 0) {
        failed_ = true;
    }
}

ReplacementFile::~ReplacementFile() {
    Discard();
}

bool ReplacementFile::Write(const unsigned char* bytes, std::size_t count) {
    while (!failed_ && count > 0) {
        const ssize_t written = write(descriptor_, bytes, count);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            failed_ = true;
            break;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return !failed_;
}

bool ReplacementFile::Commit() {
    if (!failed_ && fsync(descriptor_) != 0) {
        failed_ = true;
    }
    if (descriptor_ >= 0) {
        if (close(descriptor_) != 0) {
            failed_ = true;
        }
        descriptor_ = -1;
    }
    if (!failed_ && std::rename(temporary_.c_str(), destination_.c_str()) != 0) {
        failed_ = true;
    }
    if (failed_) {
        Discard();
        return false;
    }
    temporary_.clear();
    // The rename itself reaches the disk with the directory; a file system that cannot sync a
    // directory has still replaced the file.
    std::filesystem::path directory = destination_.parent_path();
    const int directoryDescriptor =
        open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryDescriptor >= 0) {
        fsync(directoryDescriptor);
        close(directoryDescriptor);
    }
    return true;
}

void ReplacementFile::Discard() {
    if (descriptor_ >= 0) {
        close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty()) {
        unlink(temporary_.c_str());
        temporary_.clear();
    }
    failed_ = true;
}

} // namespace vorlith
