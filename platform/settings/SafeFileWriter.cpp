#include "platform/settings/SafeFileWriter.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

namespace {

// Opens a new, unused temporary file next to the target; -1 when none can be created.
int OpenSafeTemp(const std::string& fileName, std::string& tempName)
{
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempName = fileName + ".~" + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1));
        // 0666 less the umask, as any new file of the user.
        const int fd = ::open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

bool WriteFileSafely(const std::string& fileName, const std::string& content)
{
    std::string tempName;
    const int fd = OpenSafeTemp(fileName, tempName);
    if (fd < 0)
        return false;
    bool ok = true;
    size_t written = 0;
    while (ok && written < content.size()) {
        const ssize_t n = ::write(fd, content.data() + written, content.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            ok = false;
        else
            written += static_cast<size_t>(n);
    }
    // The replacement keeps the permissions of the file it replaces.
    struct stat old {};
    if (ok && ::stat(fileName.c_str(), &old) == 0)
        ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        ok = std::rename(tempName.c_str(), fileName.c_str()) == 0;
    if (!ok)
        std::remove(tempName.c_str());
    return ok;
}

} // namespace tarn
