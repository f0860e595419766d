/*
 * Carries the calls a container makes on the control to its main form and brings the outcome back
 * as COM types. Typed methods run one form operation in a lambda handed to Guarded, and ComResult
 * turns the outcome into the HRESULT. Calls by name or dispatch id go through the shared member
 * table, which leads back to the same typed methods. The object owns its form and a counted
 * pointer to the event sink. Its life starts at a count of one and ends in Release, which shuts
 * the form down before the destructor frees it.
 */
#include "control/com/IFSirvellaXL.h"

#include "control/SirvellaIF_Adv.h"
#include "control/com/ComServer.h"

#include <exception>

namespace tarn {

namespace {

// VARIANT_TRUE is -1, all bits set, so a bitwise Not in Basic turns it into 0. A plain 1 would
// turn into -2, which still counts as true.
VARIANT_BOOL ToVariantBool(bool value)
{
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}

} // namespace

// Takes over the form, which the control owns until its destructor. The creator needs no AddRef
// because refCount_ starts at 1; that first reference has to be given back through Release or
// ReleaseWithoutClose.
TISirvella_IF::TISirvella_IF(std::unique_ptr<TSirvella_IF_Adv> mainForm)
    : FMainForm(std::move(mainForm))
{
    // Paired with ComServerObjectDestroyed in the destructor, so a control is reported to the
    // server once, however many references it has.
    ComServerObjectCreated();
}

// The destructor is private and Release holds the one delete. Shutdown is not called here: by now
// Release has either run it or skipped it because of closeOnLastRelease_.
TISirvella_IF::~TISirvella_IF()
{
    // FEvents holds the reference that EventSinkChanged gained from QueryInterface, so it is given
    // back here.
    if (FEvents != nullptr)
        FEvents->Release();
    // Reset by hand, because members are otherwise destroyed after the destructor body, and the
    // control would be reported gone while its form still existed.
    FMainForm.reset();
    ComServerObjectDestroyed();
}

// Answers three ids with one and the same pointer, so that asking for IID_IUnknown through any of
// them gives an equal address, as COM's identity rule demands.
HRESULT TISirvella_IF::QueryInterface(const std::string& iid, void** object)
{
    // Without a place for the result nothing can be written, not even null, so this test comes
    // first.
    if (object == nullptr)
        return E_POINTER;
    if (SameGuid(iid, IID_IUnknown) || SameGuid(iid, IID_IDispatch) ||
        SameGuid(iid, IID_IISirvella_IF)) {
        *object = static_cast<IISirvella_IF*>(this);
        // The reference belongs to the caller, who must balance it with a Release.
        AddRef();
        return S_OK;
    }
    *object = nullptr;
    // The out pointer is null by now, so a caller that overlooks the code does not pick up a
    // leftover value.
    return E_NOINTERFACE;
}

// Returns the count after the increment: the first AddRef on a new control gives 2.
uint32_t TISirvella_IF::AddRef()
{
    return ++refCount_;
}

// Gives back one reference and closes the control at zero. With two references held, the first
// call returns 1 and changes nothing else; the second runs Shutdown, then the destructor, and
// returns 0.
uint32_t TISirvella_IF::Release()
{
    // Kept in a local because refCount_ may no longer be read after delete this, yet the count is
    // still returned below.
    const uint32_t left = --refCount_;
    if (left == 0) {
        // Shutdown runs before the delete, so the form closes while the control and its sink
        // reference still exist. An absent form, or an earlier ReleaseWithoutClose, skips it.
        if (FMainForm && closeOnLastRelease_)
            FMainForm->Shutdown();
        delete this;
    }
    return left;
}

// Sets the flag before the count drops, since Release reads it on reaching zero. The flag is not
// set back: with two references held, this call returns 1 and the later Release that reaches zero
// skips Shutdown too.
uint32_t TISirvella_IF::ReleaseWithoutClose()
{
    closeOnLastRelease_ = false;
    return Release();
}

// The first half of a late-bound call: names become dispatch ids. The answer comes from the member
// table and needs no state of this control.
HRESULT TISirvella_IF::GetIDsOfNames(const std::vector<BSTR>& names, std::vector<int32_t>& dispIds)
{
    return IISirvella_IFMembers().GetIDsOfNames(names, dispIds);
}

// Passes *this to the member table, which leads dispId to the typed method bound to it. A script's
// call and a vtable call therefore get the same conversions and the same error handling.
HRESULT TISirvella_IF::Invoke(int32_t dispId, uint16_t flags, TDispParams& params, TVariant* result,
                              TExcepInfo* excepInfo, uint32_t* argErr)
{
    return IISirvella_IFMembers().Invoke(*this, dispId, flags, params, result, excepInfo, argErr);
}

// Gives up the previous sink first, then asks the new one for the event interface. A nullptr
// simply disconnects.
void TISirvella_IF::EventSinkChanged(IUnknown* sink)
{
    if (FEvents != nullptr)
        FEvents->Release();
    // Cleared before the query because an absent or refusing sink leaves the assignment below
    // undone; the old pointer would then be released a second time later.
    FEvents = nullptr;
    void* events = nullptr;
    // A successful QueryInterface has already added a reference, which FEvents takes over, so no
    // AddRef follows. The cast from void* fits because exactly this interface was asked for.
    if (sink != nullptr && sink->QueryInterface(IID_IISirvella_IFEvents, &events) == S_OK)
        FEvents = static_cast<IISirvella_IFEvents*>(events);
}

// The form gets Area by reference and can read and change the caller's variable directly, while
// Result is assigned only after the form returns. On a throw, Result keeps the caller's value and
// Area whatever the form had stored by then.
HRESULT TISirvella_IF::digitize_Area(double& Area, int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_Area(Area); }));
}

HRESULT TISirvella_IF::digitize_ContLen(double& Length, int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_ContLen(Length); }));
}

// Count travels as a double, like the area and the lengths, and is not rounded here.
HRESULT TISirvella_IF::digitize_Count(double& Count, int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_Count(Count); }));
}

// The conversion to VARIANT_BOOL happens once the form has returned, so a throw leaves Result as
// the caller passed it. A false answer is still a successful call: it shows in Result, not in the
// HRESULT.
HRESULT TISirvella_IF::digitize_OpenDwgFile(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->digitize_OpenDwgFile()); }));
}

HRESULT TISirvella_IF::digitize_BrowseDwgFile(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->digitize_BrowseDwgFile()); }));
}

HRESULT TISirvella_IF::digitize_OpenRefFile(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->digitize_OpenRefFile()); }));
}

HRESULT TISirvella_IF::digitize_BrowseRefFile(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->digitize_BrowseRefFile()); }));
}

// The form's integer is passed on uninterpreted and has no influence on the HRESULT; a normal
// return reports success whatever Result holds.
HRESULT TISirvella_IF::digitize_Print(int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_Print(); }));
}

HRESULT TISirvella_IF::digitize_Scale(int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_Scale(); }));
}

HRESULT TISirvella_IF::digitize_SecLen(double& Length, int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_SecLen(Length); }));
}

HRESULT TISirvella_IF::digitize_Setup(int32_t& Result)
{
    return ComResult(Guarded([&] { Result = FMainForm->digitize_Setup(); }));
}

HRESULT TISirvella_IF::digitize_Test(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->digitize_Test()); }));
}

// Texts are converted and numbers pass as they are. Both pairs go in the order plain, then Y; a
// swap within a pair would still compile, as the types are equal.
HRESULT TISirvella_IF::digitize_ChangeScale(int32_t iUnits, const BSTR& sScale, const BSTR& sScaleY,
                                            double fFactor, double fFactorY, double& Result)
{
    return ComResult(Guarded([&] {
        Result = FMainForm->digitize_ChangeScale(iUnits, FromBSTR(sScale), FromBSTR(sScaleY),
                                                 fFactor, fFactorY);
    }));
}

// The strings are converted inside the lambda, so an exception from the conversion is reported in
// the same way as one from the form.
HRESULT TISirvella_IF::Append(const BSTR& SRC, const BSTR& DwgData)
{
    return ComResult(Guarded([&] { FMainForm->Append(FromBSTR(SRC), FromBSTR(DwgData)); }));
}

// The interface has no parameter for it, so through the control the form's Clear gets false each
// time.
HRESULT TISirvella_IF::Clear()
{
    return ComResult(Guarded([&] { FMainForm->Clear(false); }));
}

// The index goes to the form unchecked; this layer applies no range test.
HRESULT TISirvella_IF::CopyImage(int32_t ImageIndex)
{
    return ComResult(Guarded([&] { FMainForm->CopyImage(ImageIndex); }));
}

HRESULT TISirvella_IF::Load(const BSTR& DwgData)
{
    return ComResult(Guarded([&] { FMainForm->Load(FromBSTR(DwgData)); }));
}

HRESULT TISirvella_IF::Print_Append(const BSTR& DwgData)
{
    return ComResult(Guarded([&] { FMainForm->Print_Append(FromBSTR(DwgData)); }));
}

HRESULT TISirvella_IF::Print_Initiate()
{
    return ComResult(Guarded([&] { FMainForm->Print_Initiate(); }));
}

HRESULT TISirvella_IF::Print_Setup()
{
    return ComResult(Guarded([&] { FMainForm->Print_Setup(); }));
}

// Style goes in and may come back changed, because the form works on the caller's variable. There
// is no separate result.
HRESULT TISirvella_IF::digitize_ChangeStyle(int32_t& Style)
{
    return ComResult(Guarded([&] { FMainForm->digitize_ChangeStyle(Style); }));
}

HRESULT TISirvella_IF::IsSameDrawingType(int32_t& OldType, VARIANT_BOOL& Result)
{
    return ComResult(
        Guarded([&] { Result = ToVariantBool(FMainForm->IsSameDrawingType(OldType)); }));
}

// Five arguments go in and come back, and Result reports the form's answer. The strings are not
// cleared first, as the plain string readers do, because they carry input.
HRESULT TISirvella_IF::IsSirvellaCell(const BSTR& DwgData, int32_t& DrawingNo, BSTR& CellScale,
                                      BSTR& FactorString, BSTR& CellType, VARIANT_BOOL& NewCell,
                                      VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] {
        // Locals take the place of the in-out arguments, because the form's string and bool
        // references cannot bind to a BSTR or a VARIANT_BOOL.
        int drawingNo = DrawingNo;
        std::string cellScale = FromBSTR(CellScale);
        std::string factorString = FromBSTR(FactorString);
        std::string cellType = FromBSTR(CellType);
        bool newCell = NewCell != 0;
        // The form may change all five locals. The caller's variables are written only after it
        // returns, so a throw from the form leaves them as they were.
        Result = ToVariantBool(FMainForm->IsSirvellaCell(FromBSTR(DwgData), drawingNo, cellScale,
                                                         factorString, cellType, newCell));
        DrawingNo = drawingNo;
        CellScale = ToBSTR(cellScale);
        FactorString = ToBSTR(factorString);
        CellType = ToBSTR(cellType);
        // Brings the flag to its standard form: a caller's 1 is read as true and, if the form
        // leaves it alone, goes back as -1.
        NewCell = ToVariantBool(newCell);
    }));
}

HRESULT TISirvella_IF::UpdateCheck()
{
    return ComResult(Guarded([&] { FMainForm->UpdateCheck(); }));
}

HRESULT TISirvella_IF::ReplaceDrawing(VARIANT_BOOL& Result)
{
    return ComResult(Guarded([&] { Result = ToVariantBool(FMainForm->ReplaceDrawing()); }));
}

HRESULT TISirvella_IF::digitize_SelectDrawing(int32_t& Drawing, VARIANT_BOOL& Result)
{
    return ComResult(
        Guarded([&] { Result = ToVariantBool(FMainForm->digitize_SelectDrawing(Drawing)); }));
}

HRESULT TISirvella_IF::digitize_HelpAbout()
{
    return ComResult(Guarded([&] { FMainForm->digitize_HelpAbout(); }));
}

// Comparing Use_XLAM with 0 rather than with VARIANT_TRUE lets 1 count as true as well as -1.
HRESULT TISirvella_IF::digitize_setVersion(const BSTR& Version, VARIANT_BOOL Use_XLAM)
{
    return ComResult(
        Guarded([&] { FMainForm->digitize_setVersion(FromBSTR(Version), Use_XLAM != 0); }));
}

HRESULT TISirvella_IF::Get_AppFile(BSTR& Value)
{
    // Cleared outside the guarded part, so that after a throw the caller finds an empty string and
    // not the earlier content of its variable. The other plain string readers follow the same
    // order.
    Value.clear();
    // Reading takes the form's data member directly, whereas writing goes through SetAppFile.
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->fAppFile); }));
}

HRESULT TISirvella_IF::Set_AppFile(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetAppFile(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_HelpFile(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->fHelpFile); }));
}

HRESULT TISirvella_IF::Set_HelpFile(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetHelpFile(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_InstallPath(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->fInstallPath); }));
}

HRESULT TISirvella_IF::Set_InstallPath(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetInstallPath(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_CellType(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetCellType()); }));
}

HRESULT TISirvella_IF::Get_CellScale(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetCellScale()); }));
}

// The cast changes the type only; no colour channels are reordered here.
HRESULT TISirvella_IF::Get_LineColor(OLE_COLOR& Value)
{
    return ComResult(Guarded([&] { Value = static_cast<OLE_COLOR>(FMainForm->GetLineColor()); }));
}

HRESULT TISirvella_IF::Get_Factor(double& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetFactor(); }));
}

HRESULT TISirvella_IF::Get_DrawingData(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetDrawingData()); }));
}

HRESULT TISirvella_IF::Set_DrawingData(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetDrawingData(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_SRC(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetSRC()); }));
}

HRESULT TISirvella_IF::Set_SRC(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetSRC(FromBSTR(Value)); }));
}

// NewCell is an input only, passed by value; the form's answer comes back through Result alone.
HRESULT TISirvella_IF::digitize_ManageDrawings(VARIANT_BOOL NewCell, VARIANT_BOOL& Result)
{
    return ComResult(
        Guarded([&] { Result = ToVariantBool(FMainForm->digitize_ManageDrawings(NewCell != 0)); }));
}

HRESULT TISirvella_IF::Get_VisibleDrawingIndex(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetVisibleDrawingIndex(); }));
}

HRESULT TISirvella_IF::Set_VisibleDrawingIndex(int32_t Value)
{
    return ComResult(Guarded([&] { FMainForm->SetVisibleDrawingIndex(Value); }));
}

HRESULT TISirvella_IF::Get_PathData(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetPathData()); }));
}

HRESULT TISirvella_IF::Set_PathData(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetPathData(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_DrawingInfo(int32_t DrawingNo, BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->getDrawingInfo(DrawingNo)); }));
}

// DrawingNo is the property's index and comes before the value, in the same order as the form's
// setter takes them.
HRESULT TISirvella_IF::Set_DrawingInfo(int32_t DrawingNo, const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->setDrawingInfo(DrawingNo, FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_DrawingCount(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetDrawingCount(); }));
}

// Uses the form's manager accessors, a different pair from those behind Get_DrawingInfo, so a
// value written through one property should not be expected in the other.
HRESULT TISirvella_IF::Get_ManagerDrawingInfo(int32_t DrawingNo, BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->getManagerDrawingInfo(DrawingNo)); }));
}

HRESULT TISirvella_IF::Set_ManagerDrawingInfo(int32_t DrawingNo, const BSTR& Value)
{
    return ComResult(
        Guarded([&] { FMainForm->setManagerDrawingInfo(DrawingNo, FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_ManagerDrawingCount(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetManagerDrawingCount(); }));
}

// Keeps no record of having run; pairing it with Manager_Terminate is left to the caller and the
// form.
HRESULT TISirvella_IF::Manager_Initiate()
{
    return ComResult(Guarded([&] { FMainForm->Manager_Initiate(); }));
}

HRESULT TISirvella_IF::Manager_Terminate()
{
    return ComResult(Guarded([&] { FMainForm->Manager_Terminate(); }));
}

HRESULT TISirvella_IF::Get_ManagerPathData(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetmanagerPathData()); }));
}

HRESULT TISirvella_IF::Set_ManagerPathData(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetmanagerPathData(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::ApplyDefaults()
{
    return ComResult(Guarded([&] { FMainForm->ApplyDefaults(); }));
}

HRESULT TISirvella_IF::Get_DefaultData(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetDefaultData()); }));
}

HRESULT TISirvella_IF::Set_DefaultData(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetDefaultData(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_VisibleDescription(int32_t Index, BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->Get_VisibleDescription(Index)); }));
}

HRESULT TISirvella_IF::Get_VisibleDrawingName(int32_t Index, BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->Get_VisibleDrawingName(Index)); }));
}

HRESULT TISirvella_IF::Get_VisibleFullDrawingName(int32_t Index, BSTR& Value)
{
    Value.clear();
    return ComResult(
        Guarded([&] { Value = ToBSTR(FMainForm->Get_VisibleFullDrawingName(Index)); }));
}

// Asks the form for its current style and, unlike digitize_ChangeStyle, gives it no variable to
// write through.
HRESULT TISirvella_IF::Get_CellStyle(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->Get_CurrentCellStyle(); }));
}

HRESULT TISirvella_IF::Get_NewCell(VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->GetNewCell()); }));
}

HRESULT TISirvella_IF::Get_ShowHints(VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->GetShowHints()); }));
}

HRESULT TISirvella_IF::Set_ShowHints(VARIANT_BOOL Value)
{
    return ComResult(Guarded([&] { FMainForm->SetShowHints(Value != 0); }));
}

HRESULT TISirvella_IF::Get_DefaultHeader(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetDefaultHeader()); }));
}

HRESULT TISirvella_IF::Set_DefaultHeader(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetDefaultHeader(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_Hidden(int32_t DrawingNo, VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->Get_Hidden(DrawingNo)); }));
}

HRESULT TISirvella_IF::Get_FastMode(VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->GetFastMode()); }));
}

HRESULT TISirvella_IF::Get_VisibleDrawingCount(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetVisibleDrawingCount(); }));
}

// Reads a data member of the form instead of calling one of its methods.
HRESULT TISirvella_IF::Get_UpdateRequired(VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->fUpdateRequired); }));
}

HRESULT TISirvella_IF::Get_AbsoluteDrawingIndex(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetAbsoluteDrawingIndex(); }));
}

HRESULT TISirvella_IF::Get_DrawingListItemChange(VARIANT_BOOL& Value)
{
    return ComResult(
        Guarded([&] { Value = ToVariantBool(FMainForm->GetDrawingListItemChange()); }));
}

HRESULT TISirvella_IF::NewProject()
{
    return ComResult(Guarded([&] { FMainForm->NewProject(); }));
}

HRESULT TISirvella_IF::Get_Units(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetUnits(); }));
}

HRESULT TISirvella_IF::ClearCells()
{
    return ComResult(Guarded([&] { FMainForm->ClearCells(); }));
}

HRESULT TISirvella_IF::Get_AbsoluteFullDrawingName(int32_t Index, BSTR& Value)
{
    Value.clear();
    return ComResult(
        Guarded([&] { Value = ToBSTR(FMainForm->Get_AbsoluteFullDrawingName(Index)); }));
}

// Despite the spelling, this reads the form's Y factor through GetFactorY; Get_Factor reads the
// other one.
HRESULT TISirvella_IF::Get_Factory(double& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->GetFactorY(); }));
}

HRESULT TISirvella_IF::Get_Scale(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetScale()); }));
}

HRESULT TISirvella_IF::Get_ScaleY(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetScaleY()); }));
}

HRESULT TISirvella_IF::CellsLoaded()
{
    return ComResult(Guarded([&] { FMainForm->CellsLoaded(); }));
}

HRESULT TISirvella_IF::Get_FactorString(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetFactorString()); }));
}

HRESULT TISirvella_IF::Get_LastTakeoffInfo(BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->GetLastTakeoffInfo()); }));
}

HRESULT TISirvella_IF::Set_LastTakeoffInfo(const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->SetLastTakeoffInfo(FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::Get_ExcelVersion(int32_t& Value)
{
    return ComResult(Guarded([&] { Value = FMainForm->fExcelVersion; }));
}

HRESULT TISirvella_IF::Set_ExcelVersion(int32_t Value)
{
    return ComResult(Guarded([&] { FMainForm->SetExcelVersion(Value); }));
}

HRESULT TISirvella_IF::Get_AutomaticConversion(VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->GetAutomaticConversion()); }));
}

// A property reader whose OldType is passed to the form by reference, so the argument may come
// back changed along with the answer.
HRESULT TISirvella_IF::Get_IsSameScaleType(int32_t& OldType, VARIANT_BOOL& Value)
{
    return ComResult(Guarded([&] { Value = ToVariantBool(FMainForm->IsSameScaleType(OldType)); }));
}

// Setting this property performs an action: the number goes to the form's ShellToWeb, and nothing
// is stored here to be read back.
HRESULT TISirvella_IF::Set_WebShell(int32_t Value)
{
    return ComResult(Guarded([&] { FMainForm->ShellToWeb(Value); }));
}

HRESULT TISirvella_IF::Get_XRefSearchPaths(int32_t DrawingNo, BSTR& Value)
{
    Value.clear();
    return ComResult(Guarded([&] { Value = ToBSTR(FMainForm->getXRefSearchPaths(DrawingNo)); }));
}

// Replaces the text for the drawing given by DrawingNo; neither the number nor the paths are
// checked before the form gets them.
HRESULT TISirvella_IF::Set_XRefSearchPaths(int32_t DrawingNo, const BSTR& Value)
{
    return ComResult(Guarded([&] { FMainForm->setXRefSearchPaths(DrawingNo, FromBSTR(Value)); }));
}

HRESULT TISirvella_IF::ResetTabletAction()
{
    return ComResult(Guarded([&] { FMainForm->ResetTabletAction(); }));
}

// Hands over the converted text and gets no answer back, so the HRESULT is the caller's one sign
// of failure.
HRESULT TISirvella_IF::AddSelectedCell(const BSTR& SRC)
{
    return ComResult(Guarded([&] { FMainForm->AddSelectedCell(FromBSTR(SRC)); }));
}

} // namespace tarn
