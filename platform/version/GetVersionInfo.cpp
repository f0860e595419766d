/*
 * Reads a file's version texts through ReadVersionBlock and converts between version texts and
 * packed 32-bit numbers. Execute fills the texts that FileVerNum and ProdVerNum return, so it has
 * to run before they are read; the two conversions are static and use none of that state.
 */
#include "platform/version/GetVersionInfo.h"

#include "platform/version/VersionBlock.h"

#include <charconv>
#include <filesystem>

namespace tarn {

namespace {

// A part as a decimal number: leading blanks and a sign allowed, nothing after the digits;
// anything else, or a number outside 32 bits, reads as 0.
uint32_t VersionPart(const std::string& text)
{
    size_t start = text.find_first_not_of(' ');
    if (start == std::string::npos)
        return 0;
    const char* first = text.data() + start;
    const char* last = text.data() + text.size();
    // std::from_chars accepts a minus sign but no plus sign, so a plus is stepped over here.
    if (*first == '+')
        ++first;
    int64_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value);
    // Parsing into 64 bits lets a value just outside 32 bits be compared with the limits; a wider
    // one is reported through error. The end check rejects trailing text, so "6b" and "6 " both
    // read as 0.
    if (error != std::errc() || end != last || value < INT32_MIN || value > INT32_MAX)
        return 0;
    return static_cast<uint32_t>(value);
}

} // namespace

void TTarnGetVersionInfo::Execute()
{
    // With an error code passed in, a failed check returns false instead of throwing, so it also
    // ends in eGetVerException.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::u8path(FileName), error))
        throw eGetVerException("File does not exist: " + FileName);
    std::optional<TVersionTexts> texts;
    try {
        texts = ReadVersionBlock(FileName);
    } catch (const std::exception&) {
        // An unreadable file has no version to give, as a file without a version block.
        return;
    }
    if (!texts)
        return;
    fFileVerNum = texts->FileVersion;
    fProdVerNum = texts->ProductVersion;
}

std::string TTarnGetVersionInfo::GetRevisionNumber()
{
    if (OnGetRevisionNumber) {
        std::string revision;
        OnGetRevisionNumber(FileName, revision, this);
        return revision;
    }
    return fRevisionNumber;
}

std::string TTarnGetVersionInfo::GetInstanceVerNum() const
{
    return ModuleFileVersion();
}

uint32_t TTarnGetVersionInfo::StringToVersion(const std::string& text)
{
    const char separator = text.find(',') == std::string::npos ? '.' : ',';
    uint32_t result = 0;
    size_t pos = 0;
    for (int part = 0; part < 4; ++part) {
        std::string token;
        if (pos <= text.size()) {
            const size_t end = text.find(separator, pos);
            token = text.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
            // A position past the end marks the text as used up, so the remaining parts stay empty
            // and count as 0: "9.1" gives 0x09010000.
            pos = end == std::string::npos ? text.size() + 1 : end + 1;
        }
        result = result * 256u + VersionPart(token);
    }
    return result;
}

std::string TTarnGetVersionInfo::VersionAsString(uint32_t version)
{
    return std::to_string(version >> 24) + "." + std::to_string((version >> 16) & 0xFF) + "." +
           std::to_string((version >> 8) & 0xFF) + "." + std::to_string(version & 0xFF);
}

} // namespace tarn
