#pragma once
// Opens CAD drawing files: DXF (ASCII or binary, R12 to R2018) and HP-GL/HP-GL/2 plots.
// DWG, DWF, DWFX, W2D and CGM drawings are refused with a message naming the format; so is
// any other file that is not a DXF drawing or a plot.

#include "platform/cad/TsgCADImage.h"

#include <memory>
#include <string>

namespace tarn {

// Reads the drawing itself (no external references yet). Raises eCADReadException.
std::unique_ptr<TsgDXFConverter> ReadCADFile(const std::string& fileName);

// Loads the external references (DXF drawings; references to other formats stay unloaded)
// and raster image files of a drawing read from db.FileName. Files are looked for at their
// stored path, in the drawing's folder and in XRefSearchPaths; a reference still missing is
// offered to OnXRefResolve. A reference that cannot be read stays unloaded and the drawing
// opens without it. The layers of a loaded reference join the layer table as
// "<block>|<layer>".
void ResolveReferences(TsgDXFConverter& db);

// ReadCADFile and ResolveReferences, as an image showing the default layout.
std::shared_ptr<TsgCADImage> LoadCADImage(const std::string& fileName);

} // namespace tarn
