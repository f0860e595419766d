#pragma once
// Viewers for the layer panel and dialog tests: the takeoff CAD viewer over a DXF written by
// the test, and a PDF viewer whose layers are those of a hand-written PDF page with optional
// content (layers as the PDF page source and library give them).

#include "display/cad/TarnAdvDXFViewer.h"
#include "display/pdf/TarnVectorImage.h"
#include "tests/display/cad/CadViewerDrawings.h"
#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/display/raster/TestVectorViewer.h"

#include <QTableWidget>
#include <QTest>
#include <filesystem>

namespace tarn::test {

class TPDFLayerViewer : public TestVectorViewer {
public:
    TPDFLayerViewer() { SetViewerType(tv_Vector); }
    TTarnVectorImage* Source() const { return static_cast<TTarnVectorImage*>(LEADImage()); }
    int LayerCount() override { return Source()->LayerCount(); }
    std::string getLayerName(int n) override { return Source()->getLayerName(n); }
    bool getLayerVisible(int ocg) override { return Source()->getLayerVisible(ocg); }
    void setLayerVisible(int ocg, bool value) override { Source()->setLayerVisible(ocg, value); }
    TColor getLayerColor(int n) override { return Source()->QuickPDF->getLayerColor(n); }
    bool getHasEntities(int n) override
    {
        return Source()->QuickPDF->HasEntities(n, Source()->Page(), Source()->DocumentIndex());
    }
    // Layers by layer number: shown or not.
    std::vector<bool> Shown()
    {
        std::vector<bool> shown;
        for (int n = 1; n <= LayerCount(); ++n)
            shown.push_back(getLayerVisible(Source()->GetPDFOCGItemID(n)));
        return shown;
    }
};

// A PDF page source over a one-page document whose groups 1..n are named by `groups` and
// ordered in that order; the page draws a box in each group listed in `used`.
class TPDFLayerPage {
public:
    TPDFLayerPage(const TTempFolder& dir, const std::vector<std::string>& groups,
                  const std::vector<int>& used)
    {
        TOcTestDoc doc;
        doc.Groups = groups;
        doc.Order = "[";
        for (size_t i = 1; i <= groups.size(); ++i)
            doc.Order += std::to_string(i) + " 0 R ";
        doc.Order += "]";
        std::string content;
        for (int g : used)
            content += "/OC /oc" + std::to_string(g) + " BDC " + std::to_string(20 * g) +
                       " 20 10 10 re f EMC ";
        doc.Contents = {content};
        const std::string path = (dir.Path() / "layers.pdf").string();
        WriteTestFile(path, MakeOcTestPdf(doc));
        image.QuickPDF = &lib;
        image.LoadPDFFile(path, 1, -1);
        image.UsingPDFLibrary = true;
        image.UpdateDPI(-1, -1);
        image.SetPage(1);
    }
    TTarnPDFLibrary lib;
    TTarnVectorImage image;
};

// Clicks the centre of a grid cell (display row and column).
inline void ClickGridCell(QTableWidget& grid, int row, int col)
{
    const QRect r = grid.visualItemRect(grid.item(row, col));
    QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace tarn::test
