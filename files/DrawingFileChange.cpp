/*
 * Compares what a drawing's entry recorded with what its file gives now, and words the report of a
 * difference. DrawingChangedMessage ties the steps together: it asks DrawingFileChanged about two
 * extents and passes a mismatch on to DrawingChangedText. ReplacedRasterMultiplier works from
 * resolutions alone. No state is kept, and neither the entry nor the image is altered.
 */
#include "files/DrawingFileChange.h"

#include "display/raster/TarnLEADImage.h"

#include <cmath>
#include <cstdlib>

namespace tarn {

std::optional<double> ReplacedRasterMultiplier(double multiplier, int entryDpi, int bitmapDpi)
{
    if (entryDpi <= 0 || bitmapDpi <= 0)
        return std::nullopt;
    const double m = multiplier > 0 ? multiplier : 1.0;
    // A 300 dpi bitmap at 0.5 gives 150, so an entry of 150 or 151 keeps its multiplier. An entry
    // of 200 gets 200 / 300, which applies to the unresized bitmap and replaces the old multiplier
    // instead of adding to it.
    if (std::abs(bitmapDpi * m - entryDpi) <= 1)
        return std::nullopt;
    return static_cast<double>(entryDpi) / bitmapDpi;
}

TDrawingExtent ImageExtent(const TTarnLEADImage& image)
{
    return {image.BitmapXRes(), image.BitmapWidth(), image.BitmapHeight()};
}

bool EntryTakesFileExtent(bool firstOpening, int entryDpi)
{
    return firstOpening || entryDpi <= 0;
}

bool DrawingFileChanged(const TDrawingExtent& entry, const TDrawingExtent& shown, int rotation)
{
    // An unknown resolution on either side proves nothing, so the decision then rests on the
    // sizes.
    if (entry.Dpi > 0 && shown.Dpi > 0 && std::abs(entry.Dpi - shown.Dpi) > 1)
        return true;
    if (rotation % 9000 != 0 || entry.Width <= 0 || entry.Height <= 0)
        return false;
    // Only quarter turns reach this point: 9000 and 27000 leave a remainder and swap the sides, 0
    // and 18000 do not.
    const bool across = rotation % 18000 != 0;
    const int width = across ? shown.Height : shown.Width;
    const int height = across ? shown.Width : shown.Height;
    return std::abs(entry.Width - width) > 1 || std::abs(entry.Height - height) > 1;
}

std::string DrawingChangedText(const std::string& fileName, const TDrawingExtent& entry,
                               const TDrawingExtent& file)
{
    const auto extent = [](const TDrawingExtent& e) {
        return std::to_string(e.Dpi) + " dpi, " + std::to_string(e.Width) + " x " +
               std::to_string(e.Height) + " pixels";
    };
    return "The drawing file\n" + fileName +
           "\nno longer matches the drawing its takeoff was measured on: it is now " +
           extent(file) + " (it was " + extent(entry) +
           ").\n\nIt is shown at the resolution the takeoff was measured at, so quantities stay "
           "as they are until they are measured again.";
}

std::optional<std::string> DrawingChangedMessage(const std::string& fileName,
                                                 const TDrawingExtent& entry, int rotation,
                                                 const TDrawingExtent& read,
                                                 const TDrawingExtent& shown, bool resized)
{
    if (!resized && !DrawingFileChanged(entry, shown, rotation))
        return std::nullopt;
    // The text gets the extent as read, because after a resize the shown one already has the
    // entry's resolution and would hide the difference.
    return DrawingChangedText(fileName, entry, read);
}

} // namespace tarn
