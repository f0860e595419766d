#include "platform/version/VersionBlock.h"

#include <algorithm>
#include <fstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tarn {

namespace {

constexpr size_t kSignatureLength = 16;

// The module's own block. The signature that readers look for is taken from these first
// bytes, never from a second copy, so that the module holds the signature exactly once.
// clang-format off
constexpr char kModuleBlock[] =
    "\xFE" "TarnVersionBlk\x01"
    "FileVersion\0" TARN_MODULE_VERSION "\0"
    "ProductVersion\0" TARN_MODULE_VERSION "\0";
// clang-format on
static_assert(sizeof(kModuleBlock) > kSignatureLength);

// Kept in the module although only the signature is read through it.
[[gnu::used]] const char* const kModuleBlockAnchor = kModuleBlock;

std::string_view Signature()
{
    return std::string_view(kModuleBlock, kSignatureLength);
}

// What a block may hold after its signature at the most; longer contents are cut there.
constexpr size_t kMaxBlockBody = 1024;

TVersionTexts ParseBlockBody(std::string_view body)
{
    TVersionTexts texts;
    size_t pos = 0;
    auto nextField = [&]() -> std::optional<std::string_view> {
        const size_t end = body.find('\0', pos);
        if (end == std::string_view::npos)
            return std::nullopt;
        const std::string_view field = body.substr(pos, end - pos);
        pos = end + 1;
        return field;
    };
    for (;;) {
        const auto name = nextField();
        if (!name || name->empty())
            break;
        const auto value = nextField();
        if (!value)
            break;
        if (*name == "FileVersion")
            texts.FileVersion = std::string(*value);
        else if (*name == "ProductVersion")
            texts.ProductVersion = std::string(*value);
    }
    return texts;
}

} // namespace

std::string MakeVersionBlock(const std::string& fileVersion, const std::string& productVersion)
{
    std::string block(Signature());
    const std::pair<const char*, const std::string*> pairs[] = {
        {"FileVersion", &fileVersion}, {"ProductVersion", &productVersion}};
    for (const auto& [name, value] : pairs) {
        block += name;
        block += '\0';
        block += *value;
        block += '\0';
    }
    block += '\0';
    return block;
}

std::optional<TVersionTexts> ReadVersionBlock(const std::string& fileName)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        throw std::runtime_error("Unable to read " + fileName);
    const std::string_view signature = Signature();
    constexpr size_t kChunk = 1 << 16;
    // The window keeps the last bytes of the previous chunk, so a signature that straddles
    // two chunks is still found, and a found signature has its body in the window.
    std::string window;
    std::vector<char> chunk(kChunk);
    bool atEnd = false;
    while (!atEnd) {
        in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
        const auto got = static_cast<size_t>(in.gcount());
        atEnd = got < chunk.size();
        window.append(chunk.data(), got);
        const size_t hit = window.find(signature);
        if (hit != std::string::npos) {
            // Read on until the body is whole or the file ends.
            while (!atEnd && window.size() - hit < kSignatureLength + kMaxBlockBody) {
                in.read(chunk.data(), static_cast<std::streamsize>(chunk.size()));
                const auto more = static_cast<size_t>(in.gcount());
                atEnd = more < chunk.size();
                window.append(chunk.data(), more);
            }
            const std::string_view body =
                std::string_view(window).substr(hit + kSignatureLength, kMaxBlockBody);
            return ParseBlockBody(body);
        }
        const size_t keep = std::min(window.size(), kSignatureLength - 1);
        window.erase(0, window.size() - keep);
    }
    return std::nullopt;
}

std::string ModuleFileVersion()
{
    const std::string_view body =
        std::string_view(kModuleBlock, sizeof(kModuleBlock)).substr(kSignatureLength);
    return ParseBlockBody(body).FileVersion;
}

} // namespace tarn
