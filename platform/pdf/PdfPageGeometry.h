#pragma once
// Page boxes and rotation, read the same way for rendering and for entity extraction so
// that entity points land on the rendered pixels. Values are PDF points (1/72 inch) in the
// page's default user space.

#include "platform/pdf/PdfObject.h"

#include <string_view>

namespace tarn {

// Box kinds by their numbers in the page source's settings.
enum TPdfBoxType : int {
    pbMediaBox = 1,
    pbCropBox = 2,
    pbBleedBox = 3,
    pbTrimBox = 4,
    pbArtBox = 5
};

// Corners ordered: X0 <= X1, Y0 <= Y1.
struct TPdfBox {
    double X0 = 0;
    double Y0 = 0;
    double X1 = 612;
    double Y1 = 792;
    double Width() const { return X1 - X0; }
    double Height() const { return Y1 - Y0; }
    friend bool operator==(const TPdfBox&, const TPdfBox&) = default;
};

// A page attribute looked up in the page and then along its "Parent" chain; null when no
// node holds it.
TPdfObject PdfInheritedKey(const TPdfObject& page, std::string_view key);

// The box of that kind: a missing crop box falls back to the media box, a missing bleed,
// trim or art box to the crop box and then the media box, and a page with none of them to
// Letter (0, 0, 612, 792). An array counts as a box when it holds four numbers, also when
// they are indirect objects.
TPdfBox PdfPageBox(const TPdfObject& page, TPdfBoxType type);

// The area a page shows: its box of that kind intersected with its media box.
TPdfBox PdfVisibleBox(const TPdfObject& page, TPdfBoxType type);

// The page's "Rotate" (inherited) as 0, 90, 180 or 270: truncated to quarter turns and
// taken modulo a full turn, so -90 is 270 and 450 is 90.
int PdfPageRotation(const TPdfObject& page);

// Rotation in degrees reduced to 0, 90, 180 or 270 as above.
int NormalizePdfRotation(long long degrees);

} // namespace tarn
