/*
 * Sets out the contract by which containers and scripts reach the control: the identifiers they
 * find it by and the abstract interface they call. Clients bound early go straight through the
 * vtable, while late-bound ones come through IDispatch, and the member table leads them to the
 * same methods. Interface, table and implementation have to change together, because the order of
 * the declarations fixes the slots that compiled clients use.
 */
#pragma once
// The type library "SirvellaXL" 1.0 (locale 1033): its ids, the dual interface IISirvella_IF
// with its typed methods in vtable order, the empty event interface IISirvella_IFEvents and
// the member table that Invoke uses. The ids never change once chosen: registration writes
// them and the main form finds its install folder through the class id.

#include "control/ControlClassId.h"
#include "control/com/DispatchTable.h"

namespace tarn {

// The ids are kept as braced text, the form the Windows registry uses; TISirvella_IF compares them
// through SameGuid.
inline constexpr const char* LIBID_SirvellaXL = "{A1DE09E1-3B96-4DDD-AF75-6F62A32EE5DC}";
// Stands for the exact layout of the interface below. Compiled clients rely on its slot order and
// parameter types, so under COM's rules a different layout needs an id of its own.
inline constexpr const char* IID_IISirvella_IF = "{568CF49A-963D-4717-85C4-9B9F47906C0B}";
inline constexpr const char* IID_IISirvella_IFEvents = "{505FB387-8146-4F05-95AA-5B43527F73E6}";
inline constexpr const char* SirvellaXLLibraryName = "SirvellaXL";
// Major and minor number of the library, held as text.
inline constexpr const char* SirvellaXLLibraryVersion = "1.0";
// US English, 0x409 in hexadecimal.
inline constexpr int SirvellaXLLibraryLocale = 1033;
// The name a script gives to CreateObject, in the usual form library.class; the part before the
// dot matches SirvellaXLLibraryName.
inline constexpr const char* ProgID_ISirvella_IF = "SirvellaXL.ISirvella_IF";

// The dual interface. Each typed method returns S_OK, or a failure with its message left by
// SetErrorInfo and a string result left empty. A property's reader is Get_<name>, its writer
// Set_<name>; a result is the last parameter.
class IISirvella_IF : public IDispatch {
public:
    // The typed slots start here. Inserting a method shifts those behind it: a new one placed
    // before digitize_Count would receive the calls that an old client means for digitize_Count.
    virtual HRESULT digitize_Area(double& Area, int32_t& Result) = 0;
    virtual HRESULT digitize_ContLen(double& Length, int32_t& Result) = 0;
    virtual HRESULT digitize_Count(double& Count, int32_t& Result) = 0;
    // Callers should test a VARIANT_BOOL against zero; a comparison with 1 fails, as true arrives
    // as -1.
    virtual HRESULT digitize_OpenDwgFile(VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_BrowseDwgFile(VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_OpenRefFile(VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_BrowseRefFile(VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_Print(int32_t& Result) = 0;
    virtual HRESULT digitize_Scale(int32_t& Result) = 0;
    virtual HRESULT digitize_SecLen(double& Length, int32_t& Result) = 0;
    virtual HRESULT digitize_Setup(int32_t& Result) = 0;
    virtual HRESULT digitize_Test(VARIANT_BOOL& Result) = 0;
    // Scales and factors are inputs only; what the form works out comes back in Result alone.
    virtual HRESULT digitize_ChangeScale(int32_t iUnits, const BSTR& sScale, const BSTR& sScaleY,
                                         double fFactor, double fFactorY, double& Result) = 0;
    virtual HRESULT Append(const BSTR& SRC, const BSTR& DwgData) = 0;
    virtual HRESULT Clear() = 0;
    virtual HRESULT CopyImage(int32_t ImageIndex) = 0;
    virtual HRESULT Load(const BSTR& DwgData) = 0;
    virtual HRESULT Print_Append(const BSTR& DwgData) = 0;
    virtual HRESULT Print_Initiate() = 0;
    virtual HRESULT Print_Setup() = 0;
    // Style serves as both input and output, so the caller must set it before the call.
    virtual HRESULT digitize_ChangeStyle(int32_t& Style) = 0;
    virtual HRESULT IsSameDrawingType(int32_t& OldType, VARIANT_BOOL& Result) = 0;
    // DwgData is only read. The five arguments after it are read and written, so they need
    // meaningful values beforehand; Result is output only.
    virtual HRESULT IsSirvellaCell(const BSTR& DwgData, int32_t& DrawingNo, BSTR& CellScale,
                                   BSTR& FactorString, BSTR& CellType, VARIANT_BOOL& NewCell,
                                   VARIANT_BOOL& Result) = 0;
    virtual HRESULT UpdateCheck() = 0;
    virtual HRESULT ReplaceDrawing(VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_SelectDrawing(int32_t& Drawing, VARIANT_BOOL& Result) = 0;
    virtual HRESULT digitize_HelpAbout() = 0;
    virtual HRESULT digitize_setVersion(const BSTR& Version, VARIANT_BOOL Use_XLAM) = 0;
    // Where a property has both, reader and writer take two neighbouring slots, the reader first.
    virtual HRESULT Get_AppFile(BSTR& Value) = 0;
    virtual HRESULT Set_AppFile(const BSTR& Value) = 0;
    virtual HRESULT Get_HelpFile(BSTR& Value) = 0;
    virtual HRESULT Set_HelpFile(const BSTR& Value) = 0;
    virtual HRESULT Get_InstallPath(BSTR& Value) = 0;
    virtual HRESULT Set_InstallPath(const BSTR& Value) = 0;
    // Has no writer in this interface, so clients can only read it.
    virtual HRESULT Get_CellType(BSTR& Value) = 0;
    virtual HRESULT Get_CellScale(BSTR& Value) = 0;
    virtual HRESULT Get_LineColor(OLE_COLOR& Value) = 0;
    virtual HRESULT Get_Factor(double& Value) = 0;
    virtual HRESULT Get_DrawingData(BSTR& Value) = 0;
    virtual HRESULT Set_DrawingData(const BSTR& Value) = 0;
    virtual HRESULT Get_SRC(BSTR& Value) = 0;
    virtual HRESULT Set_SRC(const BSTR& Value) = 0;
    virtual HRESULT digitize_ManageDrawings(VARIANT_BOOL NewCell, VARIANT_BOOL& Result) = 0;
    virtual HRESULT Get_VisibleDrawingIndex(int32_t& Value) = 0;
    virtual HRESULT Set_VisibleDrawingIndex(int32_t Value) = 0;
    virtual HRESULT Get_PathData(BSTR& Value) = 0;
    virtual HRESULT Set_PathData(const BSTR& Value) = 0;
    // A property with an index: a script's DrawingInfo(3) arrives here with DrawingNo 3, and the
    // value stays last.
    virtual HRESULT Get_DrawingInfo(int32_t DrawingNo, BSTR& Value) = 0;
    virtual HRESULT Set_DrawingInfo(int32_t DrawingNo, const BSTR& Value) = 0;
    virtual HRESULT Get_DrawingCount(int32_t& Value) = 0;
    virtual HRESULT Get_ManagerDrawingInfo(int32_t DrawingNo, BSTR& Value) = 0;
    virtual HRESULT Set_ManagerDrawingInfo(int32_t DrawingNo, const BSTR& Value) = 0;
    virtual HRESULT Get_ManagerDrawingCount(int32_t& Value) = 0;
    virtual HRESULT Manager_Initiate() = 0;
    virtual HRESULT Manager_Terminate() = 0;
    virtual HRESULT Get_ManagerPathData(BSTR& Value) = 0;
    virtual HRESULT Set_ManagerPathData(const BSTR& Value) = 0;
    virtual HRESULT ApplyDefaults() = 0;
    virtual HRESULT Get_DefaultData(BSTR& Value) = 0;
    virtual HRESULT Set_DefaultData(const BSTR& Value) = 0;
    virtual HRESULT Get_VisibleDescription(int32_t Index, BSTR& Value) = 0;
    virtual HRESULT Get_VisibleDrawingName(int32_t Index, BSTR& Value) = 0;
    virtual HRESULT Get_VisibleFullDrawingName(int32_t Index, BSTR& Value) = 0;
    virtual HRESULT Get_CellStyle(int32_t& Value) = 0;
    virtual HRESULT Get_NewCell(VARIANT_BOOL& Value) = 0;
    virtual HRESULT Get_ShowHints(VARIANT_BOOL& Value) = 0;
    virtual HRESULT Set_ShowHints(VARIANT_BOOL Value) = 0;
    virtual HRESULT Get_DefaultHeader(BSTR& Value) = 0;
    virtual HRESULT Set_DefaultHeader(const BSTR& Value) = 0;
    virtual HRESULT Get_Hidden(int32_t DrawingNo, VARIANT_BOOL& Value) = 0;
    virtual HRESULT Get_FastMode(VARIANT_BOOL& Value) = 0;
    virtual HRESULT Get_VisibleDrawingCount(int32_t& Value) = 0;
    virtual HRESULT Get_UpdateRequired(VARIANT_BOOL& Value) = 0;
    virtual HRESULT Get_AbsoluteDrawingIndex(int32_t& Value) = 0;
    virtual HRESULT Get_DrawingListItemChange(VARIANT_BOOL& Value) = 0;
    virtual HRESULT NewProject() = 0;
    virtual HRESULT Get_Units(int32_t& Value) = 0;
    virtual HRESULT ClearCells() = 0;
    virtual HRESULT Get_AbsoluteFullDrawingName(int32_t Index, BSTR& Value) = 0;
    // The Y counterpart of Get_Factor. Its spelling is part of the contract, as late-bound clients
    // find members by name.
    virtual HRESULT Get_Factory(double& Value) = 0;
    virtual HRESULT Get_Scale(BSTR& Value) = 0;
    virtual HRESULT Get_ScaleY(BSTR& Value) = 0;
    virtual HRESULT CellsLoaded() = 0;
    virtual HRESULT Get_FactorString(BSTR& Value) = 0;
    virtual HRESULT Get_LastTakeoffInfo(BSTR& Value) = 0;
    virtual HRESULT Set_LastTakeoffInfo(const BSTR& Value) = 0;
    virtual HRESULT Get_ExcelVersion(int32_t& Value) = 0;
    virtual HRESULT Set_ExcelVersion(int32_t Value) = 0;
    virtual HRESULT Get_AutomaticConversion(VARIANT_BOOL& Value) = 0;
    // Takes an argument by reference although it is a reader, so the caller has to supply a
    // variable holding the old type.
    virtual HRESULT Get_IsSameScaleType(int32_t& OldType, VARIANT_BOOL& Value) = 0;
    // A writer without a reader: clients can set it but not ask for it.
    virtual HRESULT Set_WebShell(int32_t Value) = 0;
    virtual HRESULT Get_XRefSearchPaths(int32_t DrawingNo, BSTR& Value) = 0;
    virtual HRESULT Set_XRefSearchPaths(int32_t DrawingNo, const BSTR& Value) = 0;
    virtual HRESULT ResetTabletAction() = 0;
    // The last slot. A method added after it leaves the earlier offsets alone, but still needs its
    // entry in the member table to be reachable through Invoke.
    virtual HRESULT AddSelectedCell(const BSTR& SRC) = 0;
};

// The event interface: no members. A container's sink is kept only when it offers it.
class IISirvella_IFEvents : public IDispatch {};

// The entries of IISirvella_IF in vtable order, bound to its typed methods.
const TDispatchTable<IISirvella_IF>& IISirvella_IFMembers();

} // namespace tarn
