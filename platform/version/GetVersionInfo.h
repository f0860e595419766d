#pragma once
// TTarnGetVersionInfo: the version texts of a program file, the running module's own file
// version, and the conversion between a version text of four numbers ("9.1.6.0") and a 32-bit
// number with one part per byte, part 1 highest ($09010600). Version numbers compare as
// unsigned values.

#include "platform/core/Exception.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarn {

class eGetVerException : public Exception {
public:
    using Exception::Exception;
};

// (FileName, var RevisionNumber, Sender)
using TGetRevisionNumberEvent =
    std::function<void(const std::string& fileName, std::string& revisionNumber, void* sender)>;

class TTarnGetVersionInfo {
public:
    // The file whose version Execute reads (UTF-8 path).
    std::string FileName;
    TGetRevisionNumberEvent OnGetRevisionNumber;

    // Reads the "FileVersion" and "ProductVersion" texts of FileName. Raises
    // eGetVerException "File does not exist: " + FileName for a missing file; a file
    // without a version block leaves both texts as they were.
    void Execute();

    const std::string& FileVerNum() const { return fFileVerNum; }
    const std::string& ProdVerNum() const { return fProdVerNum; }
    // The handler's text for FileName when one is assigned, else the stored text.
    std::string GetRevisionNumber();
    std::string RevisionNumber() { return GetRevisionNumber(); }
    void SetRevisionNumber(const std::string& value) { fRevisionNumber = value; }
    // The "FileVersion" text of the running module; empty when it has none.
    std::string GetInstanceVerNum() const;
    std::string InstanceVerNum() const { return GetInstanceVerNum(); }

    // Four parts split at "." (at "," when the text holds one), each a decimal number (0
    // when empty or not a number, missing parts 0), combined as result * 256 + part in
    // wrapping 32-bit arithmetic, so a part above 255 carries into the next higher byte.
    static uint32_t StringToVersion(const std::string& text);
    // The four bytes, highest first, joined by ".".
    static std::string VersionAsString(uint32_t version);

private:
    std::string fFileVerNum;
    std::string fProdVerNum;
    std::string fRevisionNumber;
};

} // namespace tarn
