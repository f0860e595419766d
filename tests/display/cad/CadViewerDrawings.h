#pragma once
// Drawings for the tests of the CAD viewer, its windows and the layer panel, written as DXF
// files by the tests.

#include "tests/display/cad/CadTestDrawings.h"

namespace tarn::test {

// Layers in table order: 0 "0", 1 "Walls" (red), 2 "Doors" (green), 3 "Empty" (blue, no
// entities). Entities, each far from the others:
//   "0":     a line (0, 0)-(1000, 0); a point (500, 500, 7.5)
//   Walls:   lines (0, 0)-(0, 1000) and (1000, 0)-(1000, 1000); a circle at (1500, 1500) r 50
//   Doors:   an open light-weight polyline (2000, 0) bulge 1, (2200, 0), (2200, 200); an
//            insert of block DOOR (a line (0, 0)-(100, 0) on layer "0") at (3000, 0)
//   Walls:   a text at (3000, 1000)
inline TDxfTestFile LayeredDrawing()
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.Layer("Walls", 1).Layer("Doors", 3).Layer("Empty", 5).G(0, "ENDTAB").End();
    f.Begin("BLOCKS").G(0, "BLOCK").G(2, "DOOR").G(70, 0).Point(10, 0, 0);
    f.Line("0", 0, 0, 100, 0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    f.Line("0", 0, 0, 1000, 0);
    f.G(0, "POINT").G(8, "0").Point(10, 500, 500, 7.5);
    f.Line("Walls", 0, 0, 0, 1000);
    f.Line("Walls", 1000, 0, 1000, 1000);
    f.G(0, "CIRCLE").G(8, "Walls").Point(10, 1500, 1500).G(40, 50.0);
    f.G(0, "LWPOLYLINE").G(8, "Doors").G(90, 3).G(70, 0);
    f.G(10, 2000.0).G(20, 0.0).G(42, 1.0).G(10, 2200.0).G(20, 0.0).G(10, 2200.0).G(20, 200.0);
    f.G(0, "INSERT").G(8, "Doors").G(2, "DOOR").Point(10, 3000, 0);
    f.G(0, "TEXT").G(8, "Walls").Point(10, 3000, 1000).G(40, 20.0).G(1, "Door schedule");
    f.End().Eof();
    return f;
}

// A model (a line on "Plan" (0, 0)-(100, 80), a line on "Notes") and two paper layouts:
// "First" with a viewport onto the model and a border line on "Border", "Second" with a line
// on "Notes". Layers: 0 "0", 1 "Plan", 2 "Notes", 3 "Border".
inline TDxfTestFile LayoutDrawing()
{
    TDxfTestFile f;
    f.Begin("HEADER").G(9, "$ACADVER").G(1, "AC1027").G(9, "$TILEMODE").G(70, 1).End();
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.G(0, "LAYER").G(5, "A1").G(2, "Plan").G(70, 0).G(62, 3);
    f.G(0, "LAYER").G(5, "A2").G(2, "Notes").G(70, 0).G(62, 4);
    f.G(0, "LAYER").G(5, "A3").G(2, "Border").G(70, 0).G(62, 6);
    f.G(0, "ENDTAB");
    f.G(0, "TABLE").G(2, "BLOCK_RECORD");
    f.G(0, "BLOCK_RECORD").G(5, "1F").G(2, "*Model_Space");
    f.G(0, "BLOCK_RECORD").G(5, "20").G(2, "*Paper_Space");
    f.G(0, "BLOCK_RECORD").G(5, "21").G(2, "*Paper_Space0");
    f.G(0, "ENDTAB").End();
    f.Begin("BLOCKS");
    f.G(0, "BLOCK").G(330, "21").G(2, "*Paper_Space0").G(70, 0).Point(10, 0, 0);
    f.Line("Notes", 0, 0, 420, 0);
    f.G(0, "ENDBLK").End();
    f.Begin("ENTITIES");
    f.Line("Plan", 0, 0, 100, 80);
    f.Line("Notes", 0, 80, 100, 0);
    f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 148, 105).G(40, 297.0).G(41, 210.0);
    f.G(68, 1).G(69, 1);
    f.G(0, "VIEWPORT").G(67, 1).G(8, "0").Point(10, 100, 100).G(40, 100.0).G(41, 80.0);
    f.G(68, 2).G(69, 2).Point(12, 50, 40).G(45, 80.0);
    f.G(0, "LINE").G(67, 1).G(8, "Border").Point(10, 0, 0).Point(11, 297, 0);
    f.End();
    f.Begin("OBJECTS");
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "").G(100, "AcDbLayout");
    f.G(1, "Model").G(71, 0).G(330, "1F");
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "").G(100, "AcDbLayout");
    f.G(1, "Second").G(71, 2).G(330, "21");
    f.G(0, "LAYOUT").G(100, "AcDbPlotSettings").G(1, "").G(100, "AcDbLayout");
    f.G(1, "First").G(71, 1).Point(10, 0, 0).Point(11, 420, 297).G(330, "20");
    f.End().Eof();
    return f;
}

} // namespace tarn::test
