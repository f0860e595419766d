#pragma once
// Reads HP-GL and HP-GL/2 plot files (also wrapped in PCL) into a database. Drawing units are
// millimetres (one plotter unit is 0.025 mm); each pen is a layer "Pen n" with the pen's
// colour; pen widths become line weights. Pen strokes become lines and polylines, circles
// and arcs stay curves, filled polygons and rectangles become filled polygons, labels
// become texts. A page advance (PG) starts a new layout "Page n" for what follows. The plot
// is shown as it was drawn: a turn of the paper (RO) is not applied, so texts read across.
// A plot file holds commands of two letters with their parameters:
//   IN;SP1;PU100,100;PD2100,100,2100,1100;CI250;LBSample\x03

#include <string>
#include <string_view>

namespace tarn {

class TsgDXFConverter;

void ReadHpglFile(const std::string& fileName, TsgDXFConverter& db);
void ReadHpglData(std::string_view data, const std::string& fileName, TsgDXFConverter& db);

} // namespace tarn
