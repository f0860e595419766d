#pragma once
// TISirvella_IF: the control. A thin shell around its main form: every member of
// IISirvella_IF converts its arguments, calls one operation of the form and converts the
// result back (wide strings to and from the form's UTF-8 strings, VARIANT_BOOL to bool with
// any non-zero value true, bool to -1 or 0). An exception leaving the form becomes
// E_UNEXPECTED with its message as the error information and a string result left empty.
//
// Created by the class factory with one reference; the last Release is the control's close:
// its form shuts down (the settings saved, a deferred updater started), then the control and
// its form are destroyed. Every call arrives on the thread that created it.

#include "control/com/ComHandlerHost.h"
#include "control/com/SirvellaXL_TLB.h"

#include <atomic>
#include <memory>

namespace tarn {

class TSirvella_IF_Adv;

class TISirvella_IF final : public IISirvella_IF, private TComHandlerHost {
public:
    // Takes the form the control works through.
    explicit TISirvella_IF(std::unique_ptr<TSirvella_IF_Adv> mainForm);

    HRESULT QueryInterface(const std::string& iid, void** object) override;
    uint32_t AddRef() override;
    uint32_t Release() override;
    HRESULT GetIDsOfNames(const std::vector<BSTR>& names, std::vector<int32_t>& dispIds) override;
    HRESULT Invoke(int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                   TExcepInfo* excepInfo, uint32_t* argErr) override;

    HRESULT digitize_Area(double& Area, int32_t& Result) override;
    HRESULT digitize_ContLen(double& Length, int32_t& Result) override;
    HRESULT digitize_Count(double& Count, int32_t& Result) override;
    HRESULT digitize_OpenDwgFile(VARIANT_BOOL& Result) override;
    HRESULT digitize_BrowseDwgFile(VARIANT_BOOL& Result) override;
    HRESULT digitize_OpenRefFile(VARIANT_BOOL& Result) override;
    HRESULT digitize_BrowseRefFile(VARIANT_BOOL& Result) override;
    HRESULT digitize_Print(int32_t& Result) override;
    HRESULT digitize_Scale(int32_t& Result) override;
    HRESULT digitize_SecLen(double& Length, int32_t& Result) override;
    HRESULT digitize_Setup(int32_t& Result) override;
    HRESULT digitize_Test(VARIANT_BOOL& Result) override;
    HRESULT digitize_ChangeScale(int32_t iUnits, const BSTR& sScale, const BSTR& sScaleY,
                                 double fFactor, double fFactorY, double& Result) override;
    HRESULT Append(const BSTR& SRC, const BSTR& DwgData) override;
    HRESULT Clear() override;
    HRESULT CopyImage(int32_t ImageIndex) override;
    HRESULT Load(const BSTR& DwgData) override;
    HRESULT Print_Append(const BSTR& DwgData) override;
    HRESULT Print_Initiate() override;
    HRESULT Print_Setup() override;
    HRESULT digitize_ChangeStyle(int32_t& Style) override;
    HRESULT IsSameDrawingType(int32_t& OldType, VARIANT_BOOL& Result) override;
    HRESULT IsSirvellaCell(const BSTR& DwgData, int32_t& DrawingNo, BSTR& CellScale,
                           BSTR& FactorString, BSTR& CellType, VARIANT_BOOL& NewCell,
                           VARIANT_BOOL& Result) override;
    HRESULT UpdateCheck() override;
    HRESULT ReplaceDrawing(VARIANT_BOOL& Result) override;
    HRESULT digitize_SelectDrawing(int32_t& Drawing, VARIANT_BOOL& Result) override;
    HRESULT digitize_HelpAbout() override;
    HRESULT digitize_setVersion(const BSTR& Version, VARIANT_BOOL Use_XLAM) override;
    HRESULT Get_AppFile(BSTR& Value) override;
    HRESULT Set_AppFile(const BSTR& Value) override;
    HRESULT Get_HelpFile(BSTR& Value) override;
    HRESULT Set_HelpFile(const BSTR& Value) override;
    HRESULT Get_InstallPath(BSTR& Value) override;
    HRESULT Set_InstallPath(const BSTR& Value) override;
    HRESULT Get_CellType(BSTR& Value) override;
    HRESULT Get_CellScale(BSTR& Value) override;
    HRESULT Get_LineColor(OLE_COLOR& Value) override;
    HRESULT Get_Factor(double& Value) override;
    HRESULT Get_DrawingData(BSTR& Value) override;
    HRESULT Set_DrawingData(const BSTR& Value) override;
    HRESULT Get_SRC(BSTR& Value) override;
    HRESULT Set_SRC(const BSTR& Value) override;
    HRESULT digitize_ManageDrawings(VARIANT_BOOL NewCell, VARIANT_BOOL& Result) override;
    HRESULT Get_VisibleDrawingIndex(int32_t& Value) override;
    HRESULT Set_VisibleDrawingIndex(int32_t Value) override;
    HRESULT Get_PathData(BSTR& Value) override;
    HRESULT Set_PathData(const BSTR& Value) override;
    HRESULT Get_DrawingInfo(int32_t DrawingNo, BSTR& Value) override;
    HRESULT Set_DrawingInfo(int32_t DrawingNo, const BSTR& Value) override;
    HRESULT Get_DrawingCount(int32_t& Value) override;
    HRESULT Get_ManagerDrawingInfo(int32_t DrawingNo, BSTR& Value) override;
    HRESULT Set_ManagerDrawingInfo(int32_t DrawingNo, const BSTR& Value) override;
    HRESULT Get_ManagerDrawingCount(int32_t& Value) override;
    HRESULT Manager_Initiate() override;
    HRESULT Manager_Terminate() override;
    HRESULT Get_ManagerPathData(BSTR& Value) override;
    HRESULT Set_ManagerPathData(const BSTR& Value) override;
    HRESULT ApplyDefaults() override;
    HRESULT Get_DefaultData(BSTR& Value) override;
    HRESULT Set_DefaultData(const BSTR& Value) override;
    HRESULT Get_VisibleDescription(int32_t Index, BSTR& Value) override;
    HRESULT Get_VisibleDrawingName(int32_t Index, BSTR& Value) override;
    HRESULT Get_VisibleFullDrawingName(int32_t Index, BSTR& Value) override;
    HRESULT Get_CellStyle(int32_t& Value) override;
    HRESULT Get_NewCell(VARIANT_BOOL& Value) override;
    HRESULT Get_ShowHints(VARIANT_BOOL& Value) override;
    HRESULT Set_ShowHints(VARIANT_BOOL Value) override;
    HRESULT Get_DefaultHeader(BSTR& Value) override;
    HRESULT Set_DefaultHeader(const BSTR& Value) override;
    HRESULT Get_Hidden(int32_t DrawingNo, VARIANT_BOOL& Value) override;
    HRESULT Get_FastMode(VARIANT_BOOL& Value) override;
    HRESULT Get_VisibleDrawingCount(int32_t& Value) override;
    HRESULT Get_UpdateRequired(VARIANT_BOOL& Value) override;
    HRESULT Get_AbsoluteDrawingIndex(int32_t& Value) override;
    HRESULT Get_DrawingListItemChange(VARIANT_BOOL& Value) override;
    HRESULT NewProject() override;
    HRESULT Get_Units(int32_t& Value) override;
    HRESULT ClearCells() override;
    HRESULT Get_AbsoluteFullDrawingName(int32_t Index, BSTR& Value) override;
    HRESULT Get_Factory(double& Value) override;
    HRESULT Get_Scale(BSTR& Value) override;
    HRESULT Get_ScaleY(BSTR& Value) override;
    HRESULT CellsLoaded() override;
    HRESULT Get_FactorString(BSTR& Value) override;
    HRESULT Get_LastTakeoffInfo(BSTR& Value) override;
    HRESULT Set_LastTakeoffInfo(const BSTR& Value) override;
    HRESULT Get_ExcelVersion(int32_t& Value) override;
    HRESULT Set_ExcelVersion(int32_t Value) override;
    HRESULT Get_AutomaticConversion(VARIANT_BOOL& Value) override;
    HRESULT Get_IsSameScaleType(int32_t& OldType, VARIANT_BOOL& Value) override;
    HRESULT Set_WebShell(int32_t Value) override;
    HRESULT Get_XRefSearchPaths(int32_t DrawingNo, BSTR& Value) override;
    HRESULT Set_XRefSearchPaths(int32_t DrawingNo, const BSTR& Value) override;
    HRESULT ResetTabletAction() override;
    HRESULT AddSelectedCell(const BSTR& SRC) override;

    // A container connected `sink` (or nullptr): it is kept only when it offers
    // IISirvella_IFEvents, and never called.
    void EventSinkChanged(IUnknown* sink);
    IISirvella_IFEvents* Events() const { return FEvents; }
    TSirvella_IF_Adv* MainForm() const { return FMainForm.get(); }
    // Gives a reference back as Release does, but the last one frees the control without its
    // close: for a holder destroyed on an error path, where saving the settings, showing a
    // message or starting an update does not belong.
    uint32_t ReleaseWithoutClose();

private:
    ~TISirvella_IF() override;

    std::unique_ptr<TSirvella_IF_Adv> FMainForm;
    IISirvella_IFEvents* FEvents = nullptr;
    std::atomic<uint32_t> refCount_{1};
    bool closeOnLastRelease_ = true;
};

} // namespace tarn
