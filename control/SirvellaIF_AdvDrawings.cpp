// The drawing requests of TSirvella_IF_Adv: opening drawings through the open dialog and the
// takeoff window's browse run, the new entry's defaults, viewer type and scale prompt, the
// members that name, count, select and configure the project's drawings, and the browser
// request.

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "control/SirvellaIF_Adv.h"
#include "display/pdf/TarnVectorImage.h"
#include "files/dlgShellOpenAdv.h"
#include "model/AdvDrawListOS.h"
#include "model/ModelExceptions.h"
#include "model/TarnScreenConst.h"
#include "platform/shell/ProcessStarter.h"
#include "takeoff/TarnAdvDigifOSM.h"
#include "takeoff/fAdvOSTakeoffMultiRules.h"
#include "widgets/TarnRegistry.h"

namespace tarn {

namespace {

// The registry key under HKEY_CLASSES_ROOT whose default value is the web browser's command.
constexpr const char* kBrowserCommandKey = "\\http\\shell\\open\\command";
constexpr const char* kBrowserCaption = "Browse for Drawing";

// The reason the shell gives for a failed start.
std::string ShellErrorReason(int error)
{
    switch (error) {
    case 2:
        return ": The specified file was not found.";
    case 3:
        return ": The specified path was not found.";
    case 5:
        return ": The operating system denied access to the specified file.";
    case 8:
        return ": There was not enough memory to complete the operation.";
    case 26:
        return ": A sharing violation occurred.";
    default:
        return ": No definition available.";
    }
}

// The viewer type a new drawing of that kind gets from what the open dialog loaded;
// bsft_Unknown keeps the entry's. Raster and CAD kinds take the window's default.
TTarnViewerType NewDrawingViewerType(TbsFileType kind, const TdlgShellOpenAdv& dialog,
                                     TTarnViewerType current)
{
    if (kind == bsft_Unknown)
        return current;
    if (kind != bsft_PDF)
        return DefaultViewerType(kind, false, false);
    if (dialog.AcrobatEnabled() && dialog.EnableAcrobat())
        return tv_Acrobat;
    if (dialog.EnableVector() && dialog.Buffer().LastOpen() == fo_Vector)
        return tv_Vector;
    return dialog.Buffer().UsePDFEngine() ? tv_RasterPDF : tv_Raster;
}

// The search folders as the drawing list keeps them: one per line, each ended by CR LF.
std::string SearchPathText(const std::vector<std::string>* paths)
{
    std::string text;
    if (paths != nullptr)
        for (const std::string& path : *paths)
            text += path + "\r\n";
    return text;
}

// The drawing list, for members whose index must name an entry: an index out of range raises
// the list's error instead of answering an empty text.
const TTarnDrawingListOS& CheckedList(const TTarnDrawingListOS* list, int DrawingNo)
{
    if (list == nullptr || DrawingNo < 0 || DrawingNo >= list->Count())
        throw EStringListError::IndexOutOfBounds(DrawingNo);
    return *list;
}

} // namespace

// --- Forwarding members ----------------------------------------------------------------------

int TSirvella_IF_Adv::GetAbsoluteDrawingIndex()
{
    return IF_Takeoff->DrawingIndex();
}

std::string TSirvella_IF_Adv::getDrawingInfo(int DrawingNo)
{
    CheckedList(DrawingList(), DrawingNo);
    return IF_Takeoff->getDrawingInfo(DrawingNo);
}

void TSirvella_IF_Adv::setDrawingInfo(int DrawingNo, const std::string& Value)
{
    // Writing past the end adds entries, as a project is loaded entry by entry.
    if (DrawingNo < 0)
        throw EStringListError::IndexOutOfBounds(DrawingNo);
    IF_Takeoff->setDrawingInfo(DrawingNo, Value);
}

int TSirvella_IF_Adv::GetDrawingCount()
{
    return IF_Takeoff->DrawingCount();
}

std::string TSirvella_IF_Adv::GetPathData()
{
    return IF_Takeoff->PathData();
}

void TSirvella_IF_Adv::SetPathData(const std::string& Value)
{
    IF_Takeoff->SetPathData(Value);
}

std::string TSirvella_IF_Adv::getXRefSearchPaths(int DrawingNo)
{
    CheckedList(DrawingList(), DrawingNo);
    return IF_Takeoff->getXRefSearchPaths(DrawingNo);
}

void TSirvella_IF_Adv::setXRefSearchPaths(int DrawingNo, const std::string& Value)
{
    CheckedList(DrawingList(), DrawingNo);
    IF_Takeoff->setXRefSearchPaths(DrawingNo, Value);
}

std::string TSirvella_IF_Adv::Get_VisibleDescription(int Index)
{
    const TTarnDrawingListOS* list = DrawingList();
    const int drawing = list != nullptr ? list->VisibleToAbsolute(Index) : Index;
    return CheckedList(list, drawing).getDescription(drawing);
}

std::string TSirvella_IF_Adv::Get_VisibleDrawingName(int Index)
{
    const TTarnDrawingListOS* list = DrawingList();
    const int drawing = list != nullptr ? list->VisibleToAbsolute(Index) : Index;
    return CheckedList(list, drawing).getDrawing_Page(drawing);
}

std::string TSirvella_IF_Adv::Get_VisibleFullDrawingName(int Index)
{
    const int drawing = IF_Takeoff->VisibleToAbsolute(Index);
    return CheckedList(DrawingList(), drawing).getFullDrawingFileName(drawing);
}

std::string TSirvella_IF_Adv::Get_AbsoluteFullDrawingName(int Index)
{
    return CheckedList(DrawingList(), Index).getFullDrawingFileName(Index);
}

bool TSirvella_IF_Adv::Get_Hidden(int DrawingNo)
{
    CheckedList(DrawingList(), DrawingNo);
    return IF_Takeoff->getHidden(DrawingNo);
}

int TSirvella_IF_Adv::GetVisibleDrawingCount()
{
    const TTarnDrawingListOS* list = DrawingList();
    return list != nullptr ? list->VisibleDrawingCount() : 0;
}

bool TSirvella_IF_Adv::GetDrawingListItemChange()
{
    return IF_Takeoff->getDrawingListItemChange();
}

bool TSirvella_IF_Adv::ReplaceDrawing()
{
    return IF_Takeoff->ReplaceDrawing();
}

bool TSirvella_IF_Adv::IsSameDrawingType(int& OldType)
{
    return IF_Takeoff->IsSameDrawingType(OldType);
}

bool TSirvella_IF_Adv::digitize_SelectDrawing(int& Drawing)
{
    // The chooser starts on the current cell's drawing; the host's value is not read.
    const int chosen = IF_Takeoff->digitize_SelectDrawing(fCurrentCell_Info->DrawingIndex);
    if (chosen == -1)
        return false;
    try {
        // A drawing chosen by the person outranks the one opened before it.
        fOpenedDrawing = -1;
        fCurrentCell_Info->DrawingIndex = chosen;
        Drawing = IF_Takeoff->AbsoluteToVisible(chosen);
        return true;
    } catch (const std::exception& e) {
        ShowMessage("", e.what(), mtError);
        return false;
    }
}

// --- Opening drawings ------------------------------------------------------------------------

void TSirvella_IF_Adv::OpenDialogTestAlreadyOpened(TObject*, const std::string& AFileName,
                                                   int APage, bool& AlreadyOpen)
{
    AlreadyOpen = IF_Takeoff->IsAlreadyOpened(AFileName, APage) != -1;
}

bool TSirvella_IF_Adv::digitize_OpenDwgFile()
{
    fOpenDialog->HelpContext = 1160;
    return OpenDrawingFile(true, false);
}

bool TSirvella_IF_Adv::OpenDrawingForRequest()
{
    return digitize_OpenDwgFile();
}

bool TSirvella_IF_Adv::OpenDrawingFile(bool ALoad, bool AManager)
{
    try {
        TTarnDrawingListOS& list = *DrawingList();
        list.PurgePhantoms();
        const int n = list.Count();
        const std::string keptFile = IF_Takeoff->FileName();
        const int keptPage = IF_Takeoff->Page();

        std::string fileName;
        int page = 0;
        const int r = IF_Takeoff->BrowseDrawingFile(fileName, page, false, AManager);
        if (r == 0)
            return false;
        if (r == 2 || r == 3) {
            ApplyProjectDefaults(n, true);
            return true;
        }
        if (const int b = IF_Takeoff->IsAlreadyOpened(fileName, page); b >= 0) {
            ShowMessage("Already Loaded",
                        fileName + ", Page " + std::to_string(page) + " is already open.",
                        mtInformation);
            // As for a drawing opened anew: the controller stands on the drawing chosen with
            // no cell of it (another cell's line there has none of its points here), and the
            // next new cell is measured on it.
            IF_Takeoff->SetSRC("**");
            IF_Takeoff->SetDrawingIndex(b);
            // The "**" of another drawing may have answered the reference above.
            if (TTarnAdvDrawListOS* engine = IF_Takeoff->Engine())
                engine->SelectDrawingNoCellEntry();
            PlaceNextNewCellOn(b);
            return true;
        }
        IF_Takeoff->SetDrawingFilePath(ExtractFilePath(fileName));
        SetNewDrawing(fileName, page);
        if (SameText(ExtractFileExt(fileName), ".dwg"))
            list.setXRefSearchPaths(list.DrawingNo(),
                                    SearchPathText(fOpenDialog->Buffer().XRefSearchPath()));
        ApplyProjectDefaults(n, true);
        if (!ALoad || AManager)
            return true;

        if (!IF_Takeoff->Digitize_OpenDrawingFile(fileName, page, false)) {
            list.Delete(list.Count() - 1);
            // Only the current entry goes back: the previous drawing keeps its own resolution
            // and size, which the failed file's preview must not overwrite.
            IF_Takeoff->SetFileNamePaged(keptFile, keptPage);
            return false;
        }
        if (IF_Takeoff->ScalePrompt())
            PromptForNewDrawingScale(list);
        PlaceNextNewCellOn(list.Count() - 1);
        return true;
    } catch (const std::exception& e) {
        ShowMessage("", e.what(), mtError);
        return false;
    }
}

void TSirvella_IF_Adv::PlaceNextNewCellOn(int Drawing)
{
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    if (cell.TabletAction != taNone || cell.DrawingIndex == Drawing) {
        fOpenedDrawing = cell.DrawingIndex != Drawing ? Drawing : -1;
        return;
    }
    // The cell selected before the drawing was chosen has nothing measured yet: a request on
    // it measures on the chosen drawing, as a cell selected after the choice would.
    MoveCurrentCellTo(Drawing);
}

void TSirvella_IF_Adv::PromptForNewDrawingScale(TTarnDrawingListOS& list)
{
    TTarnCellInfoOS& cell = *fCurrentCell_Info;
    TTarnCellInfoOS kept(cell.Units);
    kept.assign(cell);
    cell.Initialize(fProjectUnits);
    cell.DrawingIndex = list.Count() - 1;
    SetSRC("**");
    SendCellToTakeoff();
    ShowScaleDialog(true, list.DualScale(), false);
    if (kept.TabletAction != taNone)
        cell.assign(kept);
    else
        cell.CellRef = kept.CellRef;
}

void TSirvella_IF_Adv::SetNewDrawing(const std::string& FileName, int Page)
{
    IF_Takeoff->SetFileNamePaged(FileName, Page);
    TTarnDrawingListOS& list = *DrawingList();
    const TbsFileType kind = DrawingFileType(FileName);
    if (kind == bsft_LEAD || kind == bsft_PDF) {
        const TTarnVectorImage& image = fOpenDialog->Buffer().LeadImage();
        list.SetAcrobat_Multiplier(fOpenDialog->Buffer().AcrobatMultiplier());
        list.SetDpiX(image.BitmapXRes());
        list.SetDpiY(image.BitmapYRes());
        list.SetSizeX(image.BitmapWidth());
        list.SetSizeY(image.BitmapHeight());
    }
    list.SetViewerType(NewDrawingViewerType(kind, *fOpenDialog, list.ViewerType()));
}

void TSirvella_IF_Adv::ApplyProjectDefaults(int FromIndex, bool ACAD)
{
    TTarnDrawingListOS& list = *DrawingList();
    if (FromIndex >= list.Count())
        return;
    for (int i = FromIndex; i < list.Count(); ++i) {
        list.SetDrawingIndex(i);
        list.SetDualScale(fUseDualScaleProject && fDualScaleProject);
        list.SetUnits(fProjectUnits);
        list.SetRounding(fProjectLengthRounding);
        list.SetRoundUp(fProjectRoundUp);
        if (ACAD) {
            list.SetShowColors(fProjectCADColor);
            list.SetWhiteBackground(fProjectCADBonW);
            list.SetShowThickLines(fProjectCADThickLines);
        }
    }
}

// --- Web browser ---------------------------------------------------------------------------

std::string TSirvella_IF_Adv::BrowserProgram(const std::string& Command)
{
    std::string c = Command;
    const size_t delimiter = c.find_last_of("\\/");
    const size_t dot = c.find('.', delimiter == std::string::npos ? 0 : delimiter + 1);
    std::string extension = dot == std::string::npos ? std::string() : c.substr(dot);
    extension = extension.substr(0, extension.find(' '));
    if (extension.size() > 1) {
        c = c.substr(0, c.find(extension) + extension.size());
    } else {
        // A program named without an extension, as they usually are here: it ends at the
        // first blank outside quotes.
        bool quoted = false;
        for (size_t i = 0; i < c.size(); ++i) {
            if (c[i] == '"')
                quoted = !quoted;
            else if (c[i] == ' ' && !quoted) {
                c.resize(i);
                break;
            }
        }
    }
    if (c.empty())
        return c;
    if (c.front() != '"')
        c.insert(c.begin(), '"');
    if (c.size() == 1 || c.back() != '"')
        c.push_back('"');
    return c;
}

bool TSirvella_IF_Adv::digitize_BrowseDwgFile()
{
    try {
        TTarnRegistry reg;
        reg.SetRootKey(HKEY_CLASSES_ROOT);
        if (!reg.OpenKeyReadOnly(kBrowserCommandKey)) {
            ShowMessage(kBrowserCaption, "Error opening browser - no browser found in registry",
                        mtError);
            return false;
        }
        const std::string c = BrowserProgram(reg.ReadString(""));
        reg.CloseKey();
        if (c.empty()) {
            ShowMessage(kBrowserCaption, "Error opening browser - could not locate browser",
                        mtError);
            return false;
        }
        // The program alone, with no parameters; the quotes only mark where it ends.
        const std::string program = c.substr(1, c.size() - 2);
        const int result = program.empty() ? 2 : ProcessStarter().Start(program, {});
        if (result <= 32) {
            ShowMessage(kBrowserCaption,
                        "Error opening default browser. \nError " + std::to_string(result) +
                            ShellErrorReason(result) + "\n\n" + c,
                        mtError);
            return false;
        }
        return true;
    } catch (const std::exception& e) {
        ShowMessage("", e.what(), mtError);
        return false;
    }
}

} // namespace tarn
