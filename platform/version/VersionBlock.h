#pragma once
// The version block: how a module of this system carries its version texts, standing in for a
// Windows version resource. A fixed 16-byte signature is followed by name and value pairs,
// each ended by a NUL byte, and one more NUL after the last pair:
//
//   <signature>FileVersion\09.1.6.0\0ProductVersion\09.1.6.0\0\0
//
// The module is compiled with its own block (the version set in the root CMakeLists.txt); a
// reader finds a block anywhere in a file by its signature.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarn {

struct TVersionTexts {
    std::string FileVersion;
    std::string ProductVersion;
};

// The bytes of a block holding the two texts (texts may not hold NUL bytes).
std::string MakeVersionBlock(const std::string& fileVersion, const std::string& productVersion);

// The texts of the first block in the file; nullopt when it holds none. A value the block
// does not hold reads as empty. Throws std::runtime_error when the file cannot be read.
std::optional<TVersionTexts> ReadVersionBlock(const std::string& fileName);

// The "FileVersion" text compiled into the running module.
std::string ModuleFileVersion();

} // namespace tarn
