// The takeoff window's toolbars and status bars as a person meets them at the window's sizes:
// every toolbar button can be reached without a chevron, no caption or label is clipped, and
// the status bars' panels lie side by side, each holding its text.

#include "tests/takeoff/OSTakeoffMultiCADTestSupport.h"

#include "tests/display/pdf/PdfParseTestDoc.h"
#include "tests/support/Screenshot.h"

#include <QLabel>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <filesystem>
#include <fstream>

namespace tarn {
namespace {

using testing_support::OSTakeoffMultiCADTest;

// What a person cannot reach or read in the window now.
std::vector<std::string> HiddenOrClipped(QMainWindow& window)
{
    std::vector<std::string> faults;
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (!bar->isVisible())
            continue;
        const std::string name = bar->objectName().toStdString();
        if (auto* chevron = bar->findChild<QToolButton*>("qt_toolbar_ext_button");
            chevron && chevron->isVisible())
            faults.push_back(name + ": behind a chevron");
        if (!window.rect().contains(bar->geometry()))
            faults.push_back(name + ": past the window's edge");
        for (QAction* action : bar->actions()) {
            QWidget* w = bar->widgetForAction(action);
            if (!action->isVisible() || w == nullptr)
                continue;
            const std::string what =
                name + " \"" +
                (action->text().isEmpty() ? w->objectName() : action->text()).toStdString() + "\"";
            if (!w->isVisible())
                faults.push_back(what + ": not shown");
            else if (const int needed = std::min(w->sizeHint().width(), w->maximumWidth());
                     w->width() < needed)
                faults.push_back(what + ": clipped to " + std::to_string(w->width()) + " of " +
                                 std::to_string(needed));
        }
    }
    for (QStatusBar* bar : window.findChildren<QStatusBar*>()) {
        std::vector<QLabel*> panels;
        for (QLabel* panel : bar->findChildren<QLabel*>())
            if (panel->isVisible())
                panels.push_back(panel);
        for (size_t i = 0; i < panels.size(); ++i) {
            const std::string name = panels[i]->objectName().toStdString();
            const QRect r = panels[i]->geometry();
            if (!bar->rect().contains(r))
                faults.push_back(name + ": past the status bar's edge");
            if (panels[i]->fontMetrics().horizontalAdvance(panels[i]->text()) >
                panels[i]->contentsRect().width())
                faults.push_back(name + " \"" + panels[i]->text().toStdString() + "\": clipped");
            for (size_t j = i + 1; j < panels.size(); ++j)
                if (r.intersects(panels[j]->geometry()))
                    faults.push_back(name + ": overlaps " + panels[j]->objectName().toStdString());
        }
    }
    return faults;
}

std::string FaultLines(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += "\n  " + line;
    return text;
}

// Two letter pages whose walls lie on the layer "Walls".
std::string WallsPdf(const std::string& path)
{
    test::TOcTestDoc doc;
    doc.Groups = {"Walls"};
    doc.Contents = {"/OC /oc1 BDC 72 72 468 648 re S EMC"};
    testing_support::WriteAll(path, test::MakeOcTestPdf(doc));
    return path;
}

class TakeoffWindowLayoutTest : public OSTakeoffMultiCADTest {
protected:
    // Opens the window at the size (its stored placement) with every toolbar the settings
    // can show, for an area on a scan, a vector PDF and a CAD drawing, and for turning the
    // scan; answers what cannot be reached or read, by drawing.
    void ExpectAllReachable(int width, int height)
    {
        std::ofstream(ini) << "[Main]\r\nTop=0\r\nLeft=0\r\nWidth=" << width
                           << "\r\nHeight=" << height
                           << "\r\nShow Rounding Toolbar=1\r\nShow Snap Toolbar=1\r\n"
                              "Show View Toolbar=1\r\n";
        struct Run {
            const char* Name;
            std::string File;
            int Page;
            TTabletAction Action;
        };
        // A drawing deep in folders of long names, as a project's drawings often are.
        const std::string deep = "North wing drawings/Level 2/Architectural/Issued for tender";
        std::filesystem::create_directories(dir.File(deep));
        const std::string scan = Tiff(deep + "/A-201 Floor plan level 2.tif", 1000, 800);
        const std::vector<Run> runs{
            {"tif", scan, 1, taArea},
            {"pdf", WallsPdf(dir.File("plan.pdf")), 1, taArea},
            {"dxf", Dxf("plan.dxf", test::LayeredDrawing()), 0, taArea},
            {"turn", scan, 1, taRotateDeskew},
        };
        for (const Run& r : runs) {
            SCOPED_TRACE(r.Name);
            std::vector<std::string> faults{"not shown"};
            QSize shown;
            RunOn(r.File, r.Page, "A1", r.Action, [&] {
                // The rows follow the toolbars the run shows once their layouts settle.
                const bool settled =
                    QTest::qWaitFor([&] { return HiddenOrClipped(window).empty(); }, 2000);
                shown = window.size();
                faults = settled ? std::vector<std::string>() : HiddenOrClipped(window);
                // The drawing is fitted again to the area the rows leave it.
                for (int i = 0; i < 3; ++i)
                    ProcessMessages();
                test::SaveScreenshot(
                    window, QString("takeoff_layout_%1_%2x%3").arg(r.Name).arg(width).arg(height));
            });
            EXPECT_EQ(QSize(width, height), shown);
            EXPECT_EQ(std::vector<std::string>(), faults) << FaultLines(faults);
        }
    }
};

TEST_F(TakeoffWindowLayoutTest, AtItsDefaultSizeEveryToolbarButtonIsReachableAndReadable)
{
    ExpectAllReachable(1200, 800);
}

TEST_F(TakeoffWindowLayoutTest, At800By800EveryToolbarButtonIsReachableAndReadable)
{
    ExpectAllReachable(800, 800);
}

} // namespace
} // namespace tarn
