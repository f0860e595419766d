#pragma once
// A drawing's file read again for its entry, by the takeoff window or the drawing manager's
// preview: whether the file still is the drawing the entry describes, how a replaced raster is
// shown at the entry's resolution, and what the estimator is told when it no longer fits. The
// entry stays as it is: its takeoff was measured on it.

#include <optional>
#include <string>

namespace tarn {

class TTarnLEADImage;

// A raster file read again for its entry, resized by `multiplier`: when that no longer gives
// the entry's resolution (the file was replaced under its name by one of another resolution),
// the multiplier that shows it at the entry's resolution, so that the takeoff on it keeps its
// quantities; none while the file still fits, or when either resolution is unknown.
std::optional<double> ReplacedRasterMultiplier(double multiplier, int entryDpi, int bitmapDpi);

// Whether a drawing's entry takes the resolution and size of its file as now shown: on the
// drawing's first opening, or while the entry has no resolution. After that the entry is what
// its takeoff was measured on, and a file that no longer fits it is told, never written into it.
bool EntryTakesFileExtent(bool firstOpening, int entryDpi);

// A drawing as its entry has it or as its file now gives it: resolution and pixel size.
struct TDrawingExtent {
    int Dpi = 0;
    int Width = 0;
    int Height = 0;
};
// The page `image` holds now, as its file or the resize of it gives it.
TDrawingExtent ImageExtent(const TTarnLEADImage& image);
// Whether a file read again for its entry no longer fits it: `shown` is the file as the window
// shows it (resized, unturned), `rotation` the entry's in hundredths of a degree. Sizes are
// compared turned as the entry holds them, only for a drawing turned by quarters; a pixel of
// rounding is no change.
bool DrawingFileChanged(const TDrawingExtent& entry, const TDrawingExtent& shown, int rotation);
// "The drawing file ... no longer matches ...": what the file is now (`file`, as read) and
// what the entry was measured at.
std::string DrawingChangedText(const std::string& fileName, const TDrawingExtent& entry,
                               const TDrawingExtent& file);

// The caption of the message that tells a file no longer fits its entry.
inline constexpr const char* kDrawingChangedCaption = "Drawing Changed";

// The message for a file read again for its entry (`read` as the file gives it, `shown` as it
// is shown), or none while it fits. `resized` says the file was resized to the entry's
// resolution because it no longer had it, which is a change whatever the sizes say.
std::optional<std::string> DrawingChangedMessage(const std::string& fileName,
                                                 const TDrawingExtent& entry, int rotation,
                                                 const TDrawingExtent& read,
                                                 const TDrawingExtent& shown, bool resized);

} // namespace tarn
