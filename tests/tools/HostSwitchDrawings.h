#pragma once
// Drawings the host tests switch between and reopen, written by the test into its folder, and
// the script statements that open and measure them.

#include "platform/raster/RasterCodes.h"
#include "platform/raster/RasterFile.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/platform/pdf/PdfTestFile.h"
#include "tests/platform/raster/RasterTestImages.h"
#include "tests/tools/HostScriptTest.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarn::testing_support {

// A vector PDF of one page per content stream, each page with its own entries (box, rotation,
// resources); catalogEntries go into the catalog.
inline std::string SwitchTestPdf(const std::vector<std::pair<std::string, std::string>>& pages,
                                 const std::string& catalogEntries = {},
                                 const std::vector<std::string>& objects = {})
{
    test::TPdfTestFile pdf;
    for (const std::string& object : objects)
        pdf.Add(object);
    const int catalog = pdf.Reserve();
    const int tree = pdf.Reserve();
    std::string kids;
    for (const auto& [entries, content] : pages) {
        const int stream = pdf.AddStream("", content);
        kids +=
            std::to_string(pdf.Add("<< /Type /Page /Parent " + std::to_string(tree) + " 0 R " +
                                   entries + " /Contents " + std::to_string(stream) + " 0 R >>")) +
            " 0 R ";
    }
    pdf.Set(tree,
            "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages.size()) + " >>");
    pdf.Set(catalog,
            "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R " + catalogEntries + " >>");
    return pdf.Bytes(catalog);
}

// The drawings of these tests, each with a rectangle whose top edge is measured. Drawing
// coordinates of a PDF page are its pixels at the resolution the page source chooses for its
// size: 864 dpi for Letter, 216 for ARCH D, 576 for Tabloid.
// - set.pdf: page 1 Letter, the rectangle 1" from the top left, its top edge 2.5" long; page 2
//   ARCH D, the rectangle 2" from the top left, its top edge 10" long.
// - tabloid.pdf: Tabloid turned a quarter (shown 17" x 11"); the rectangle's top edge as
//   shown lies 1" from the top and is 3" long.
// - layers.pdf: two Letter pages drawn on the layers "Walls" and "Doors".
// - plan.jpg: 1700 x 1100 pixels at 100 dpi, the rectangle's top edge 6" long.
// - sheet.dxf: a 1220 x 2440 sheet in feet.
// - grid.pdf: ARCH E1 (3024 x 2160 pt at 216 dpi: 9072 x 6480 pixels), its right half a grid
//   of lines on the layer "Grid", a line end at every multiple of 432 pixels from x 4320 on.
// plan.jpg: a photo of a 6" x 4" rectangle 1" from the corner of a 17" x 11" sheet, at
// `times` x 100 pixels per inch.
inline void WritePlanJpeg(const std::string& file, int times)
{
    QImage photo(1700 * times, 1100 * times, QImage::Format_RGB32);
    photo.fill(Qt::white);
    photo.setDotsPerMeterX(3937 * times);
    photo.setDotsPerMeterY(3937 * times);
    {
        QPainter painter(&photo);
        painter.setPen(QPen(Qt::black, 3 * times));
        painter.drawRect(100 * times, 100 * times, 600 * times, 400 * times);
    }
    EXPECT_TRUE(photo.save(QString::fromStdString(file), "JPG", 90));
}

// A bilevel scan of w x h pixels at `dpi`, `pages` pages, each with a row of ink across the
// middle.
inline void WriteScan(const std::string& file, int w, int h, int dpi, int pages = 1)
{
    for (int page = 1; page <= pages; ++page) {
        TRasterBitmap b = test::MonoBitmap(w, h, [h](int, int y) { return y == h / 2; });
        b.XResolution = b.YResolution = dpi;
        ASSERT_EQ(RASTER_SUCCESS,
                  RasterSaveFile(file, b, rffTiffG4, 0, 0, page > 1 ? RASTER_SAVE_APPEND : 0));
    }
}

inline void WriteSwitchDrawings(const THostFolder& folder)
{
    test::WriteTestFile(folder.File("set.pdf"),
                        SwitchTestPdf({{"/MediaBox [0 0 612 792]", "72 585 180 135 re S"},
                                       {"/MediaBox [0 0 1728 2592]", "144 2016 720 432 re S"}}));
    test::WriteTestFile(
        folder.File("tabloid.pdf"),
        SwitchTestPdf({{"/MediaBox [0 0 792 1224] /Rotate 90", "72 936 360 216 re S"}}));
    const std::string layered = "/MediaBox [0 0 612 792] /Resources << /Properties << /W 1 0 R "
                                "/D 2 0 R >> >>";
    const std::string drawn = "/OC /W BDC 72 585 180 135 re S EMC /OC /D BDC 300 300 72 72 re "
                              "S EMC";
    test::WriteTestFile(
        folder.File("layers.pdf"),
        SwitchTestPdf({{layered, drawn}, {layered, drawn}},
                      "/OCProperties << /OCGs [1 0 R 2 0 R] /D << /Order [1 0 R "
                      "2 0 R] >> >>",
                      {"<< /Type /OCG /Name (Walls) >>", "<< /Type /OCG /Name (Doors) >>"}));

    WritePlanJpeg(folder.File("plan.jpg"), 1);

    test::TDxfTestFile sheet;
    sheet.Begin("HEADER").G(9, "$INSUNITS").G(70, 2).End().Begin("ENTITIES");
    const double corners[][2] = {{0, 0}, {1220, 0}, {1220, 2440}, {0, 2440}};
    for (int i = 0; i < 4; ++i)
        sheet.Line("SHEET", corners[i][0], corners[i][1], corners[(i + 1) % 4][0],
                   corners[(i + 1) % 4][1]);
    std::ofstream(folder.File("sheet.dxf")) << sheet.End().Eof().Ascii();

    std::string grid = "/OC /G BDC\n";
    for (int y = 0; y <= 2160; y += 144)
        for (int x = 1440; x < 3024; x += 144)
            grid += std::to_string(x) + " " + std::to_string(y) + " m " + std::to_string(x + 144) +
                    " " + std::to_string(y) + " l S\n";
    test::WriteTestFile(
        folder.File("grid.pdf"),
        SwitchTestPdf({{"/MediaBox [0 0 3024 2160] /Resources << /Properties << /G 1 0 R >> >>",
                        grid + "EMC"}},
                      "/OCProperties << /OCGs [1 0 R] /D << /Order [1 0 R] >> >>",
                      {"<< /Type /OCG /Name (Grid) >>"}));
}

// The statements that open a PDF page or a raster file on the current cell and scale it.
inline std::string OpenScaled(const std::string& file, int page, int factor)
{
    return OpenScaledStatements(file, std::to_string(factor), std::to_string(page));
}

// plan.jpg opened on the current cell and turned a quarter clockwise in the window that opens
// it (the turn kept, the file left as it is), then scaled at 48.
inline const std::string kOpenPlanTurned = "answer 1 \"Open Drawing File\" \"plan.jpg\"\n"
                                           "takeoff \"Clockwise 90\" Ctrl+F4\n"
                                           "answer 2 \"Save Drawing Changes\"\n"
                                           "answer 2 \"AutoScale\"\n"
                                           "call digitize_OpenDwgFile\n"
                                           "answer 1 \"AutoScale\"\n"
                                           "answer 1 \"Scale\" 48\n"
                                           "call digitize_Scale\n";

// The statements that measure a continuous length on a cell: on the drawing given (a cell
// without takeoff takes it), or again as the cell holds it (no drawing, no clicks).
inline std::string Measure(const std::string& cell, int drawing = -1,
                           const std::string& clicks = {})
{
    std::string text = "set SRC \"Sheet1!$" + cell + "\"\n";
    if (drawing >= 0)
        text += "set VisibleDrawingIndex " + std::to_string(drawing) + "\n";
    return text + "takeoff " + (clicks.empty() ? "" : clicks + " ") +
           "Ctrl+F4\ncall digitize_ContLen 0\n";
}

// A drawing above measured along its rectangle's top edge, then its file replaced under its
// name by one that no longer fits the drawing's entry: how it is opened and scaled, the edge,
// the length measured, how the file is replaced, and what "Drawing Changed" says of it.
struct TReplacedDrawing {
    const char* Name;
    std::string Open;
    const char* Edge;
    const char* Length;
    std::function<void()> Replace;
    const char* Told;

    // The statements that open it on B2, measure its edge, read its entry and save the
    // workbook as book.json, before its file is replaced.
    std::string MeasuredAndSaved() const
    {
        return "set SRC \"Sheet1!$B$2\"\n" + Open + Measure("B$2", 0, Edge) +
               "get DrawingInfo 0\nsave \"book.json\"\n";
    }
};

// plan.jpg replaced by the same photo at twice its resolution, and set.pdf by a one-page file
// whose page is longer.
inline std::vector<TReplacedDrawing> ReplacedDrawings(const THostFolder& folder)
{
    return {
        {"plan.jpg", OpenScaled("plan.jpg", 1, 48), "100,100 700,100", "1 Length=24",
         [&folder] { WritePlanJpeg(folder.File("plan.jpg"), 2); },
         "it is now 200 dpi, 3400 x 2200 pixels (it was 100 dpi, 1700 x 1100 pixels)"},
        {"set.pdf", OpenScaled("set.pdf", 1, 48), "864,864 3024,864", "1 Length=10",
         [&folder] {
             test::WriteTestFile(folder.File("set.pdf"), SwitchTestPdf({{"/MediaBox [0 0 612 1008]",
                                                                         "72 801 180 135 re S"}}));
         },
         "it is now 864 dpi, 7344 x 12096 pixels (it was 864 dpi, 7344 x 9504 pixels)"},
    };
}

// Scripts run on the drawings above, each by a host process of its own.
class THostDrawingsTest : public THostScriptTest {
protected:
    THostDrawingsTest() { WriteSwitchDrawings(folder); }

    std::vector<std::string> Run(const std::string& text)
    {
        return THostScriptTest::Run("drawings.script", text);
    }

    // Reference, quantity and measured points (the takeoff text's point lines; its view fields
    // follow the window) of every cell of a saved workbook, one line each.
    std::vector<std::string> SavedCells(const std::string& book) const
    {
        std::vector<std::string> cells;
        for (const QJsonValue value : ReadBook(book).value("cells").toArray()) {
            const QJsonObject cell = value.toObject();
            std::string line = cell.value("ref").toString().toStdString() + " " +
                               std::to_string(cell.value("quantity").toDouble());
            for (const QString& text : cell.value("takeoff").toString().split("\r\n"))
                if (text.startsWith("3,"))
                    line += " " + text.toStdString();
            cells.push_back(line);
        }
        return cells;
    }
};

} // namespace tarn::testing_support
