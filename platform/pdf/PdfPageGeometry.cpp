#include "platform/pdf/PdfPageGeometry.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tarn {

namespace {

// Page trees are shallow; a longer chain is a cycle in a damaged file.
constexpr int MaxParentDepth = 64;

const char* BoxKey(TPdfBoxType type)
{
    switch (type) {
    case pbMediaBox:
        return "MediaBox";
    case pbCropBox:
        return "CropBox";
    case pbBleedBox:
        return "BleedBox";
    case pbTrimBox:
        return "TrimBox";
    case pbArtBox:
        return "ArtBox";
    }
    return "CropBox";
}

std::optional<TPdfBox> ReadBox(const TPdfObject& page, TPdfBoxType type)
{
    double v[4];
    if (!PdfInheritedKey(page, BoxKey(type)).NumberItems(v, 4))
        return std::nullopt;
    return TPdfBox{std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2]),
                   std::max(v[1], v[3])};
}

// The box of that kind given the page's media box as read already, so that a caller wanting
// both reads the media box once.
TPdfBox PageBoxOver(const TPdfObject& page, TPdfBoxType type, const std::optional<TPdfBox>& media)
{
    if (type == pbMediaBox)
        return media.value_or(TPdfBox{});
    if (auto box = ReadBox(page, type))
        return *box;
    if (type != pbCropBox)
        if (auto crop = ReadBox(page, pbCropBox))
            return *crop;
    return media.value_or(TPdfBox{});
}

} // namespace

TPdfObject PdfInheritedKey(const TPdfObject& page, std::string_view key)
{
    TPdfObject node = page;
    for (int depth = 0; depth < MaxParentDepth && node.IsDictionary(); ++depth) {
        // A key with a null value counts as absent, so one lookup answers both questions.
        if (TPdfObject value = node.Key(key); !value.IsNull())
            return value;
        node = node.Key("Parent");
    }
    return {};
}

TPdfBox PdfPageBox(const TPdfObject& page, TPdfBoxType type)
{
    return PageBoxOver(page, type, ReadBox(page, pbMediaBox));
}

TPdfBox PdfVisibleBox(const TPdfObject& page, TPdfBoxType type)
{
    const std::optional<TPdfBox> readMedia = ReadBox(page, pbMediaBox);
    TPdfBox box = PageBoxOver(page, type, readMedia);
    TPdfBox media = readMedia.value_or(TPdfBox{});
    return {std::max(box.X0, media.X0), std::max(box.Y0, media.Y0), std::min(box.X1, media.X1),
            std::min(box.Y1, media.Y1)};
}

int NormalizePdfRotation(long long degrees)
{
    long long quarter = (degrees / 90) % 4; // truncating, as the format's readers do
    int r = static_cast<int>(quarter * 90);
    return r < 0 ? r + 360 : r;
}

int PdfPageRotation(const TPdfObject& page)
{
    TPdfObject rotate = PdfInheritedKey(page, "Rotate");
    double value = rotate.Number();
    if (!std::isfinite(value) || std::fabs(value) > 1e12)
        return 0;
    return NormalizePdfRotation(static_cast<long long>(value));
}

} // namespace tarn
