#include "platform/registry/RegistryFile.h"

#include "platform/registry/Registry.h"
#include "platform/registry/RegistryReader.h"
#include "platform/registry/RegistryWriter.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// What Wine writes after the header of a machine hive; a new file starts with it too.
constexpr std::string_view kMachineComment = ";; All keys relative to \\\\Machine";

constexpr const char* kTooLarge = "is larger than 512 MB, too large for a registry file";

// Reads to the end of the file, whose size was `expected` a moment ago; it may have changed, so
// the limit holds for what is read too. False with errno set when the read fails.
bool ReadAll(int fd, std::size_t expected, std::string& text) {
    text.resize(expected + 1);
    std::size_t done = 0;
    for (;;) {
        if (done == text.size()) {
            if (text.size() > RegistryFile::kMaxFileSize) {
                errno = EFBIG;
                return false;
            }
            text.resize(std::min(text.size() * 2, RegistryFile::kMaxFileSize + 1));
        }
        const ssize_t n = read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return false;
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
    }
    text.resize(done);
    return true;
}

} // namespace

RegistryLoad RegistryFile::Load(const std::string& path) {
    // Without O_NONBLOCK a FIFO named as the registry file would wait for a writer here.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        const int failed = errno;
        if (failed == ENOENT) {
            std::unique_ptr<RegistryFile> empty(new RegistryFile);
            empty->m_preamble.push_back(kMachineComment);
            return empty;
        }
        return RegistryFailure(path, std::strerror(failed),
                               failed == EACCES ? ERROR_ACCESS_DENIED : ERROR_REGISTRY_IO_FAILED);
    }
    std::string text;
    CStatus read = CStatus::Ok();
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        read = RegistryFailure(path, std::strerror(errno), ERROR_REGISTRY_IO_FAILED);
    } else if (S_ISDIR(st.st_mode)) {
        read =
            RegistryFailure(path, "is a directory, not a registry file", ERROR_REGISTRY_IO_FAILED);
    } else if (!S_ISREG(st.st_mode)) {
        read = RegistryFailure(path, "is not a regular file", ERROR_REGISTRY_IO_FAILED);
    } else if (static_cast<std::uintmax_t>(st.st_size) > kMaxFileSize) {
        read = RegistryFailure(path, kTooLarge, ERROR_REGISTRY_IO_FAILED);
    } else if (!ReadAll(fd, static_cast<std::size_t>(st.st_size), text)) {
        read = RegistryFailure(path, errno == EFBIG ? kTooLarge : std::strerror(errno),
                               ERROR_REGISTRY_IO_FAILED);
    }
    close(fd);
    if (!read)
        return read;
    return Parse(std::move(text), path);
}

RegistryLoad RegistryFile::Parse(std::string text, const std::string& fileName) {
    std::unique_ptr<RegistryFile> file(new RegistryFile);
    file->m_text = std::move(text);
    file->m_bExisted = true;
    if (CStatus read = RegistryReader(*file, fileName).Read(); !read)
        return read;
    return file;
}

std::string RegistryFile::Serialize() const {
    return RegistryWriter(*this).Write();
}
