#pragma once
// A file's bytes mapped read-only into memory for the readers; unmapped on destruction.

#include <string>
#include <string_view>

namespace tarn {

class TMappedFile {
public:
    // Raises eCADReadException when the file is missing or cannot be read.
    explicit TMappedFile(const std::string& fileName);
    ~TMappedFile();
    TMappedFile(const TMappedFile&) = delete;
    TMappedFile& operator=(const TMappedFile&) = delete;

    std::string_view Data() const { return {data_, size_}; }

private:
    const char* data_ = nullptr;
    size_t size_ = 0;
};

} // namespace tarn
