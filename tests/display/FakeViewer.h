/*
 * Supplies the overrides that let the abstract viewer be created, so tests can run the base's own
 * logic without a drawing. Four of them, SetRotation, SetViewPopupMenu, InvalidateControl and
 * UpdatePanWindow, append a line to calls as the base reaches them; the others answer without
 * leaving a trace there. Tests clear calls after their setup, run a base operation and compare the
 * whole vector, so both the order and the number of calls count. Making another override record
 * would therefore change what the existing comparisons see.
 */
#pragma once
// A concrete viewer for testing what the abstract viewer itself does: every operation the
// base leaves to its kinds records that it was called and answers a fixed value.

#include "display/TarnCustomViewer.h"

#include <QMenu>
#include <string>
#include <vector>

namespace tarn::test {

class FakeViewer : public TTarnCustomViewer {
public:
    using TTarnCustomViewer::TTarnCustomViewer;

    // Oldest call first, with the argument in the text where a test may need it: SetRotation(0)
    // adds "SetRotation 0". Tests may also push lines of their own, as the status handler does, to
    // fix the order between a callback and an override.
    std::vector<std::string> calls;
    // Not owned: the tests delete the menu themselves or keep it on their stack. It goes back to
    // null only through SetViewPopupMenu.
    QMenu* popup = nullptr;
    // Starts at -1 because ResetDrawing is expected to write 0; a start value of 0 would hide a
    // missing write.
    int rotationWritten = -1;

    void SetRotation(int Value) override
    {
        rotationWritten = Value;
        calls.push_back("SetRotation " + std::to_string(Value));
    }
    bool ShowTakeoffWhilePanning() const override { return false; }
    void SetShowTakeoffWhilePanning(bool) override {}
    TFRect DrawingRectangle() const override { return {}; }
    QPaintDevice* DrawCanvas() override { return nullptr; }
    int DpiX() const override { return 0; }
    void SetDpiX(int) override {}
    int DpiY() const override { return 0; }
    void SetDpiY(int) override {}
    std::string DrawingInfo() override { return {}; }
    bool DrawingLoadError() const override { return false; }
    bool Enable_ScrollBars() const override { return true; }
    std::string EntityType() override { return {}; }
    std::string FileName() const override { return {}; }
    double FitScale() override { return 100; }
    void SetFileName(const std::string&) override {}
    int LogicalHeight() const override { return 0; }
    int LogicalWidth() const override { return 0; }
    bool MagWindowVisible() override { return false; }
    void SetMagWindowVisible(bool) override {}
    void SetMagWindowZoom(double) override {}
    double MagWindowZoom() override { return 0; }
    int OriginX() const override { return 0; }
    int OriginY() const override { return 0; }
    bool PanWindowVisible() override { return false; }
    void SetPanWindowVisible(bool) override {}
    int Pages() const override { return 0; }
    void SetPages(int) override {}
    int PageNo() const override { return 0; }
    void SetPageNo(int) override {}
    double Scale() const override { return 100; }
    void SetScale(double) override {}
    int SizeX() const override { return 0; }
    int SizeY() const override { return 0; }
    bool ViewScrollBars() const override { return false; }
    void SetViewScrollBars(bool) override {}
    QMenu* ViewPopupMenu() const override { return popup; }
    void SetViewPopupMenu(QMenu* Value) override
    {
        popup = Value;
        // Has the base watch the menu. When the menu is destroyed the base calls this setter again
        // with null, which drops the pointer and adds the "none" record, so this line is also
        // reached with null.
        WatchComponent(Value);
        calls.push_back(Value ? "SetViewPopupMenu menu" : "SetViewPopupMenu none");
    }
    TCursor TakeoffCursor() const override { return crDefault; }
    void SetTakeoffCursor(TCursor) override {}
    // Recorded because releasing PaintInhibit must ask for one repaint and no more.
    void InvalidateControl() override { calls.push_back("InvalidateControl"); }
    TPoint ZoomOrigin() override { return {}; }
    TTarnRealPoint DrawingExtents() const override { return {}; }
    TTarnRealPoint DrawingOrigin() const override { return {}; }
    TRect PictureRect() const override { return {}; }
    void SetPictureRect(const TRect&) override {}
    TPoint PictureRectCenter() const override { return {}; }
    int LayerCount() override { return 0; }
    std::string getLayerName(int) override { return {}; }
    bool getLayerVisible(int) override { return true; }
    void setLayerVisible(int, bool) override {}
    int EntityCount() override { return 0; }
    std::string FullFileName() const override { return {}; }
    void SetFullFileName(const std::string&) override {}
    int PanWindowHeight() override { return -1; }
    void SetPanWindowHeight(int) override {}
    int PanWindowWidth() override { return -1; }
    void SetPanWindowWidth(int) override {}
    TColor getLayerColor(int) override { return clWhite; }
    int ImageHeight() const override { return 0; }
    int ImageWidth() const override { return 0; }
    void ChangeTakeoffCursor(TCursor) override {}
    void CloseWindows() override {}
    void DoAutoScroll(TTarnScrollMode) override {}
    TPoint FindTracePoint(double, double, TColor) override { return {-1, -1}; }
    TFPoint GetDrawingCoords(int, int, std::string& AUnits) override
    {
        // The text goes back through the reference, so it is emptied here; otherwise the caller's
        // earlier text would survive beside the empty point.
        AUnits.clear();
        return {};
    }
    TPoint GetPoint(const TFPoint&) override { return {}; }
    void HideWindows() override {}
    void IterateEntityPoints() override {}
    TPoint PointDrawingToScreen(const TTarnRealPoint&) override { return {}; }
    TTarnRealPoint PointScreenToDrawing(const TPoint&) override { return {}; }
    void ReloadDrawing() override {}
    void ResetSelectedEntity(bool) override {}
    void RestoreWindows() override {}
    void setAllTools(TTool, TTool, TTool, TTool) override {}
    void setFileNamePaged(const std::string&, int) override {}
    void UpdateLayersVisible(std::string&) override {}
    // Recorded for its place in the order: size, zoom and rotation operations must reach it before
    // they fire OnStatusChange.
    void UpdatePanWindow() override { calls.push_back("UpdatePanWindow"); }
    void UpdateMagWindow(const TTarnRealPoint&) override {}
};

} // namespace tarn::test
