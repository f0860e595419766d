#pragma once
// The drawing manager as its tests drive it: the on-screen manager over a private list the
// test fills, the host's open dialog, the settings file in a fresh folder, the events bound
// to test doubles (index conversions by the private list's hidden flags, defaults, shortcuts),
// help recorded, and every dialog answered by the script.

#include "files/dlgAdvDwgMgr_OS.h"
#include "files/dlgShellOpenAdv.h"

#include "display/takeoff/TarnAdvVectorViewer.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "widgets/ScreenInfo.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/platform/cad/DxfTestFile.h"
#include "tests/support/Screenshot.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace tarn::testing_support {

// The manager with a switch that makes its viewers never end a load.
class TWaitTestDwgMgr : public TdlgAdvDwgMgr_OS {
public:
    bool ViewersNeverEndLoads = false;

protected:
    bool ViewerLoadEnded(const TTarnCustomViewer& viewer) const override
    {
        return !ViewersNeverEndLoads && TdlgAdvDwgMgr_OS::ViewerLoadEnded(viewer);
    }
};

class DwgMgrFixture : public ::testing::Test {
protected:
    DwgMgrFixture()
    {
        ::setenv("TARN_DOCUMENTS_DIR", dir.File("").c_str(), 1);
        mgr.SetINIFile(dir.File("SirvellaXL.ini"));
        mgr.SetINISection("Drawing Manager");
        mgr.SetUseINI(true);
        mgr.HelpFile = dir.File("SirvellaXL.chm");
        mgr.HelpContextProject = 5900;
        mgr.HelpContextDrawing = 5910;
        mgr.OnAbsoluteToVisible = [this](int& i, TObject*) {
            i = mgr.PrivateList().AbsoluteToVisible(i);
        };
        mgr.OnVisibleToAbsolute = [this](int& i, TObject*) {
            i = mgr.PrivateList().VisibleToAbsolute(i);
        };
        mgr.OnGetDefaults = [this](TObject*) { ++defaultsAsked; };
        open.SetEnableVector(true);
        open.OnMessageEvent = [this](const std::string& caption, const std::string& text,
                                     TMsgDlgType, TMsgDlgButtons, int, TMsgDlgBtn, int& result,
                                     TObject*) {
            loaderMessages.push_back(caption + ": " + text);
            result = mrOk;
        };
        open.Buffer().LeadImage().OnMessageEvent = open.OnMessageEvent;
        mgr.SetOpenDialog(&open);
        mgr.Action("actShowHidden")->setChecked(false);
    }
    ~DwgMgrFixture() override { ::unsetenv("TARN_DOCUMENTS_DIR"); }

    std::string Path(const std::string& name) const { return dir.File(name); }

    // A drawing of the private list; its file is written unless `write` is false. Answers
    // its index.
    int AddTiff(const std::string& name, int pages = 1, bool hidden = false, int cells = 0,
                bool write = true)
    {
        if (write)
            WriteTestTiff(Path(name), 120, 90, pages);
        return AddEntry(Path(name), 1, hidden, cells);
    }
    int AddEntry(const std::string& path, int page, bool hidden, int cells)
    {
        TTarnDrawingListOS& list = mgr.PrivateList();
        list.AddDrawing(path, page, 4, 4);
        const int i = list.Count() - 1;
        list.SetHide(hidden);
        mgr.SetCellCount(i, cells);
        return i;
    }
    int AddPdf(const std::string& name)
    {
        WriteTestPdf(Path(name), 2);
        return AddEntry(Path(name), 1, false, 0);
    }
    int AddDxf(const std::string& name)
    {
        test::TDxfTestFile site;
        site.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
        site.Layer("Walls", 1).Layer("Doors", 3).G(0, "ENDTAB").End();
        site.Begin("ENTITIES")
            .Line("Walls", 0, 0, 100, 50)
            .Line("Doors", 0, 50, 100, 0)
            .End()
            .Eof();
        WriteAll(Path(name), site.Ascii());
        return AddEntry(Path(name), 0, false, 0);
    }

    // Refreshes the list and shows drawing i as a click on its item does.
    void Show(int i) { mgr.SetDrawingIndex(i); }
    std::vector<std::string> ItemTexts() const
    {
        std::vector<std::string> texts;
        for (int row = 0; row < mgr.lbDrawings->count(); ++row)
            texts.push_back(mgr.lbDrawings->item(row)->text().toStdString());
        return texts;
    }
    // The screen point of a drawing point in the selected viewer.
    TPoint Screen(double x, double y) const
    {
        return mgr.SelectedViewer()->PointDrawingToScreen({x, y});
    }
    void Click(double x, double y)
    {
        const TPoint p = Screen(x, y);
        mgr.ViewerLeftPoint(p.X, p.Y);
    }
    void Hover(double x, double y)
    {
        const TPoint p = Screen(x, y);
        mgr.ViewerMouseMove(p.X, p.Y);
    }
    // Shows the window at its design size and lets the posted messages run.
    void ShowWindow()
    {
        mgr.show();
        QApplication::processEvents();
    }
    void Screenshot(const char* name) { test::SaveScreenshot(mgr, name); }

    ScopedScreenMetrics screen{{96, 1600, 1000, {0, 0, 1600, 960}}};
    ScopedScriptedAnswers script;
    TRecordingHelpViewer help;
    ScopedHelpViewer helpScope{&help};
    TempFolder dir;
    TdlgShellOpenAdv open;
    TWaitTestDwgMgr mgr;
    int defaultsAsked = 0;
    std::vector<std::string> loaderMessages;
};

} // namespace tarn::testing_support
