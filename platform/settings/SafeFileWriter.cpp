#include "platform/settings/SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

namespace {

// Owner and group go first: changing them may clear the set-id bits, which the mode then
// puts back. Owner and group are kept only where the process may set them; the mode always.
int TakeAttributes(int fd, const struct stat& like)
{
    if (::fchown(fd, like.st_uid, like.st_gid) != 0)
        (void)::fchown(fd, static_cast<uid_t>(-1), like.st_gid);
    return ::fchmod(fd, like.st_mode & 07777) == 0 ? 0 : errno;
}

int WriteAll(int fd, const std::string& content)
{
    size_t written = 0;
    while (written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        written += static_cast<size_t>(n);
    }
    return 0;
}

// Creates `fileName` (it must not exist), fills it, gives it the attributes of `like` and
// flushes it. Returns 0 or the error code; on error the file is removed, except for EEXIST,
// where it was never ours.
int CreateFilled(const std::string& fileName, const std::string& content, const struct stat* like)
{
    // Until it takes the attributes of the file it stands in for, only the owner may read it;
    // a new file of its own gets 0666 less the umask, as any new file of the user.
    const int fd =
        ::open(fileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, like ? 0600 : 0666);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && like != nullptr)
        error = TakeAttributes(fd, *like);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error != 0)
        ::unlink(fileName.c_str());
    return error;
}

} // namespace

int WriteFileDurably(const std::string& fileName, const std::string& content,
                     const std::string& likeFile)
{
    struct stat like {};
    const bool hasLike = ::stat(likeFile.c_str(), &like) == 0;
    if (::unlink(fileName.c_str()) != 0 && errno != ENOENT)
        return errno;
    return CreateFilled(fileName, content, hasLike ? &like : nullptr);
}

bool WriteFileSafely(const std::string& fileName, const std::string& content, int* error)
{
    static std::atomic<unsigned> counter{0};
    struct stat like {};
    const bool hasLike = ::stat(fileName.c_str(), &like) == 0;
    std::string tempName;
    int failure = EEXIST;
    // Another writer's temporary file of the same name is left alone: the next name is tried.
    for (int attempt = 0; attempt < 100 && failure == EEXIST; ++attempt) {
        tempName = fileName + ".~" + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1));
        failure = CreateFilled(tempName, content, hasLike ? &like : nullptr);
    }
    if (failure == 0) {
        if (std::rename(tempName.c_str(), fileName.c_str()) == 0)
            return true;
        failure = errno;
        std::remove(tempName.c_str());
    }
    if (error != nullptr)
        *error = failure;
    return false;
}

} // namespace tarn
