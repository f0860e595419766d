#pragma once
// The fonts a page's text uses, as far as positions need them: the font kind, the font
// matrix of Type 3 fonts and whether the writing mode is vertical. Glyph outlines and widths
// are not read. One collection serves one page parse and holds the current font.

#include "platform/pdf/PdfObject.h"

#include <string>
#include <unordered_map>

namespace tarn {

struct TPdfFontInfo {
    std::string Subtype; // "Type1", "TrueType", "Type0", "Type3", ...
    bool IsType3 = false;
    // The Type 3 font matrix; [0.001 0 0 0.001 0 0] for other fonts (glyph space of 1000).
    double FontMatrix[6] = {0.001, 0, 0, 0.001, 0, 0};
    // Size of one glyph-space unit relative to the standard 1/1000: 1 for fonts other than
    // Type 3, FontMatrix[0] * 1000 for Type 3 fonts (0 for a degenerate matrix).
    double FontMatrixScale = 1;
    // A composite font whose CMap writes vertically (its name ends with "-V").
    bool IsVertical = false;
};

class TPdfFontCollection {
public:
    TPdfFontCollection() = default;
    TPdfFontCollection(const TPdfFontCollection&) = delete;
    TPdfFontCollection& operator=(const TPdfFontCollection&) = delete;

    // Reads a font dictionary (directly or through its reference) and makes it the current
    // font; false, with the current font unchanged, when the object is no font dictionary.
    bool LoadFont(const TPdfObject& font);
    bool HasCurrentFont() const { return current_ != nullptr; }
    // Valid only while HasCurrentFont().
    const TPdfFontInfo& CurrentFont() const { return *current_; }

private:
    // The current font points into these: map nodes stay where they are as the map grows.
    std::unordered_map<int, TPdfFontInfo> byObjectNumber_;
    TPdfFontInfo direct_; // the last font given as a direct object
    const TPdfFontInfo* current_ = nullptr;
};

} // namespace tarn
