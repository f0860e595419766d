/*
 * Maps a regular file's bytes read-only for the lifetime of one object. The constructor opens,
 * checks, maps and closes in that order, throwing on failure, and the destructor releases the
 * mapping.
 */
#include "platform/cad/MappedFile.h"

#include "platform/cad/CadExceptions.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarn {

TMappedFile::TMappedFile(const std::string& fileName)
{
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw eCADReadException("The drawing file \"" + fileName +
                                "\" cannot be opened: " + std::strerror(errno) + ".");
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw eCADReadException("The drawing file \"" + fileName + "\" is not a file.");
    }
    size_ = static_cast<size_t>(st.st_size);
    // mmap rejects a zero length, so an empty file is not mapped: data_ stays null and Data()
    // gives an empty view.
    if (size_ > 0) {
        void* p = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            // Saved first, because close may overwrite errno.
            int err = errno;
            ::close(fd);
            throw eCADReadException("The drawing file \"" + fileName +
                                    "\" cannot be read: " + std::strerror(err) + ".");
        }
        ::madvise(p, size_, MADV_SEQUENTIAL);
        data_ = static_cast<const char*>(p);
    }
    ::close(fd);
}

TMappedFile::~TMappedFile()
{
    if (data_)
        ::munmap(const_cast<char*>(data_), size_);
}

} // namespace tarn
