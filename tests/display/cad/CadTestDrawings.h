#pragma once
// Drawings for the CAD view tests, written as DXF files into a temporary folder.

#include "platform/cad/CadFileLoader.h"
#include "tests/platform/cad/DxfTestFile.h"

#include <memory>
#include <string>

namespace tarn::test {

// A red frame (0, 0)-(1000, 500) with a diagonal, on layer "Frame"; with a saved view of
// the given centre and height (none when height is 0).
inline TDxfTestFile FrameDrawing(double viewX = 500, double viewY = 250, double viewHeight = 0,
                                 double aspect = 2)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER").Layer("Frame", 1).G(0, "ENDTAB");
    if (viewHeight > 0) {
        f.G(0, "TABLE").G(2, "VPORT").G(0, "VPORT").G(2, "*ACTIVE").G(70, 0);
        f.Point(12, viewX, viewY).G(40, viewHeight).G(41, aspect).G(0, "ENDTAB");
    }
    f.End().Begin("ENTITIES");
    f.G(0, "LWPOLYLINE").G(8, "Frame").G(90, 4).G(70, 1);
    f.G(10, 0.0)
        .G(20, 0.0)
        .G(10, 1000.0)
        .G(20, 0.0)
        .G(10, 1000.0)
        .G(20, 500.0)
        .G(10, 0.0)
        .G(20, 500.0);
    f.Line("Frame", 0, 0, 1000, 500);
    f.End().Eof();
    return f;
}

inline std::shared_ptr<TsgCADImage> LoadDrawing(const TTempFolder& dir, const TDxfTestFile& f,
                                                const std::string& name = "plan.dxf")
{
    return LoadCADImage(dir.Write(name, f.Ascii()));
}

} // namespace tarn::test
