#pragma once
// TSirvella_IF_Adv: the control's main form ("Sirvella_IF"). It owns the takeoff controller,
// the CAD scale dialog, the credits dialog and the one drawing open dialog, keeps the
// current cell, and produces and reads the per-cell and project texts of the workbook.
//
// Creation reads nothing of the settings yet: the host writes InstallPath and ExcelVersion
// and then calls digitize_setVersion, which reads them (StartSession).

#include "control/BrennIF_Adv.h"

#include <memory>
#include <set>
#include <string>

namespace tarn {

class TTarnAdvCreditsDlg;
class TTarnAdvScaleDlg_CAD;
class TTarnAdvScaleDlg_base;
class TTarnCellSnapshot;
class TTarnDrawingListOS;
class TdlgShellOpenAdv;
class TdlgAdvDwgMgr_OS;

enum TTarnLastScaleType { ls_Unknown, ls_CAD, ls_NotCAD };

class TSirvella_IF_Adv : public TBrenn_IF_Adv {
    Q_OBJECT
public:
    explicit TSirvella_IF_Adv(QWidget* parent = nullptr);
    // Frees the controller and the current cell; the settings were saved by Shutdown.
    ~TSirvella_IF_Adv() override;

    // Host operations (see TBrenn_IF_Adv for their order).
    void SetHelpFile(const std::string& Value) override;
    std::string GetDefaultData() override;
    void SetDefaultData(const std::string& Value) override;
    std::string GetDefaultHeader() override;
    void SetDefaultHeader(const std::string& Value) override;
    std::string GetDrawingData() override;
    void SetDrawingData(const std::string& Value) override;
    std::string GetFactorString() override;
    bool GetFastMode() override;
    std::string GetLastTakeoffInfo() override;
    void SetLastTakeoffInfo(const std::string& Value) override;
    void SetSRC(const std::string& Value) override;
    void StartSession() override;
    void Append(const std::string& SRC, const std::string& DwgData) override;
    void ApplyDefaults() override;
    void CellsLoaded() override;
    void Clear(bool ARestore) override;
    void ClearCells() override;
    void digitize_ChangeStyle(int& Style) override;
    void Load(const std::string& DwgData) override;
    void NewProject() override;
    int digitize_Area(double& Area) override;
    double digitize_ChangeScale(int iUnits, const std::string& sScale, const std::string& sScaleY,
                                double fFactor, double fFactorY) override;
    int digitize_ContLen(double& Length) override;
    int digitize_Count(double& Count) override;
    int digitize_Print() override;
    // The scale dialog for the current cell's drawing; 3 when no drawing is loaded.
    int digitize_Scale() override;
    int digitize_SecLen(double& Length) override;
    bool digitize_Test() override;
    void Print_Append(const std::string& DwgData) override;
    void Print_Initiate() override;
    void Print_Setup() override;

    // The scale dialog of the controller's drawing kind for the horizontal (and, with dual
    // scales, the vertical) scale, started from the last accepted scale while the project
    // units stay; on acceptance the controller (and without AManager the current cell) takes
    // the scale. Answers the last dialog's result (1 or 4 accepted), 2 when the user cancels
    // the dual-scale question, or the AutoScale notice's answer other than OK.
    int ShowScaleDialog(bool AKeepSRC, bool ADualScale, bool AManager);
    // The scale dialogs' events: the user changed the units; the user asked to measure the
    // scale on the drawing (Sender is the open scale form, which takes the result on 1).
    void ScaleDlgChangeUnits(TObject* Sender);
    int ScaleDlgDigitizeScale(TObject* Sender);
    // 1 to print: the title dialog, when it shows, must end with OK.
    void ExecuteTitleDialog(int& Result);

    bool GetAutomaticConversion();
    int GetVisibleDrawingIndex();
    void SetVisibleDrawingIndex(int Value);
    void ResetTabletAction();
    void AddSelectedCell(const std::string& SRC);

    // The test whether a cell's text is a takeoff cell of this system; on true the display
    // values are written, on false they are left as they came.
    bool IsSirvellaCell(const std::string& DwgData, int& DrawingNo, std::string& CellScale,
                        std::string& FactorString, std::string& CellType, bool& NewCell);
    bool IsSirvellaCellInt(const std::string& DwgData);
    // Fills a cell from the drawing list's current drawing.
    void CellDefaultsFromDrawing(TTarnCellInfoOS& Cell);

    // Drawing requests. Indexes are absolute (every entry of the drawing list) unless named
    // visible (only the drawings not hidden); an index out of range raises.
    int GetAbsoluteDrawingIndex() override;
    std::string getDrawingInfo(int DrawingNo) override;
    void setDrawingInfo(int DrawingNo, const std::string& Value) override;
    std::string Get_VisibleDrawingName(int Index) override;
    // The open dialog (help topic 1160), then OpenDrawingFile(true, false).
    bool digitize_OpenDwgFile();
    // Starts the program of the registry's "http\shell\open\command" (the web browser);
    // false after an error was shown.
    bool digitize_BrowseDwgFile();
    bool digitize_OpenRefFile() { return true; }
    bool digitize_BrowseRefFile() { return true; }
    bool ReplaceDrawing();
    bool IsSameDrawingType(int& OldType);
    // Drawing receives the chosen drawing's visible index; it is never read.
    bool digitize_SelectDrawing(int& Drawing);
    int GetDrawingCount();
    std::string GetPathData();
    void SetPathData(const std::string& Value);
    std::string getXRefSearchPaths(int DrawingNo);
    void setXRefSearchPaths(int DrawingNo, const std::string& Value);
    std::string Get_VisibleDescription(int Index);
    std::string Get_VisibleFullDrawingName(int Index);
    std::string Get_AbsoluteFullDrawingName(int Index);
    bool Get_Hidden(int DrawingNo);
    int GetVisibleDrawingCount();
    bool GetDrawingListItemChange();
    // Browses for drawings and adds them with the project defaults; with ALoad (and not
    // AManager) a single new drawing is loaded and, when the controller asks for it, scaled.
    // True when something was chosen (and loaded); errors are shown and give false.
    bool OpenDrawingFile(bool ALoad, bool AManager);
    // The controller's current entry becomes FileName and Page, with the resolution, size,
    // multiplier and viewer type of the drawing the open dialog holds.
    void SetNewDrawing(const std::string& FileName, int Page);
    // Entries FromIndex to the last get the project's units, rounding and dual scale (ACAD:
    // also its CAD display defaults); the last entry is current afterwards.
    void ApplyProjectDefaults(int FromIndex, bool ACAD);
    // The program part of a browser command, quoted: "C:\B\browser.exe -url "%1"" gives
    // ""C:\B\browser.exe""; a program without an extension ends at the first blank outside
    // quotes.
    static std::string BrowserProgram(const std::string& Command);

    // The drawing manager exchange: one modal run of the project and drawing manager,
    // filled from the project and read back only after OK. NewCell: the host's cell is empty.
    bool digitize_ManageDrawings(bool NewCell) override;
    std::string getManagerDrawingInfo(int DrawingNo) override;
    void setManagerDrawingInfo(int DrawingNo, const std::string& Value) override;
    int GetManagerDrawingCount() override;
    std::string GetmanagerPathData();
    void SetmanagerPathData(const std::string& Value);
    std::string getManagerXRefSearchPaths(int DrawingNo);
    void setManagerXRefSearchPaths(int DrawingNo, const std::string& Value);
    // The manager's path table, entries and search paths into the controller, whose current
    // drawing becomes the manager's; answers that drawing.
    int ApplyManagerDrawings();
    // The manager while it runs (owned by the run), nullptr otherwise.
    TdlgAdvDwgMgr_OS* dlgDwgMgr = nullptr;

    TTarnAdvDigitizer_InterfaceOSM* TarnDigitizer_InterfaceOSM() const { return fController.get(); }
    std::unique_ptr<TTarnAdvScaleDlg_CAD> ScaleDlg_CAD;
    std::unique_ptr<TTarnAdvCreditsDlg> CreditsDlg;
    TdlgShellOpenAdv* OpenDialog() const { return fOpenDialog; }

protected:
    void TarnSaver1Restoring() override;
    // HTML Help let go, the settings saved, the controller's style file cleared.
    void ShutdownForm() override;
    // The gates of the requests on the current cell: true when it has a drawing (a scale);
    // otherwise the user is asked, and OK tries to load one (to set one).
    bool CheckDrawingLoaded();
    bool CheckScaleSet();
    // False, after saying so, for a cell whose stored takeoff text could not be read: a request
    // would replace the takeoff it holds with one measured from nothing.
    bool CheckStoredTakeoffRead();
    // What OK on a gate's question runs: the drawing open dialog and the scale dialog, which
    // belong to the drawing and scale requests; true when a drawing was loaded (a scale set).
    virtual bool OpenDrawingForRequest();
    virtual bool SetScaleForRequest(bool ADualScale);
    // The current cell becomes the current line of its drawing's cell list in the controller.
    // A cell moved to another drawing (VisibleDrawingIndex) is handed over there as a new
    // cell: its line on the drawing it was measured on is taken off, and returned as it was
    // for the caller to put back (PutMovedCellBack) unless a takeoff on the new drawing was
    // accepted. Null for a cell that lies where its line is.
    // `OwnLine`: the cell gets a line of its own in its drawing's cell list even when the list
    // stands on none, as a takeoff needs one to run on.
    std::unique_ptr<TTarnCellSnapshot> SendCellToTakeoff(bool OwnLine = false);
    // The controller's reference becomes the current cell's, and its cell list stands on that
    // cell's own line, or on none when the cell has no line there; what is then set in the
    // controller reaches no other cell. Nothing in a project without drawings.
    void PointTakeoffAtCurrentCell();
    // The controller's reference becomes the current cell's; false, and nothing done, in a
    // project without drawings, where the controller would make a drawing entry with no file for
    // the cell.
    bool HandCellRefToController();
    void PutMovedCellBack(const TTarnCellSnapshot* Moved);
    // After an accepted takeoff (Result 1) the current cell is read back from that line.
    void ReadTakeoffResult(int Result, TTabletAction Kind);

private:
    // The engine's drawing list; nullptr without a takeoff window.
    TTarnDrawingListOS* DrawingList() const;
    // The project's drawings go for another project's (one read, a new one, or one cleared):
    // the controller forgets them, with all its takeoff window holds of them, and no drawing
    // number the form kept (the current cell's drawing, the drawing opened last) means
    // anything any more.
    void ForgetProjectDrawings();
    void CreateSettingsFile();
    void CreateOpenDialog();
    void ProjectCADDefaultsFromSettings();
    // The factor text of a cell: fixed with 4 decimals, divided for a CAD drawing shown.
    std::string FactorText(const TTarnCellInfoOS& cell) const;
    // The scale-dialog events and the title dialog before printing.
    void ConnectRequestEvents();
    using TControllerTakeoff = int (TTarnAdvDigitizer_InterfaceOSM::*)(double&);
    // One takeoff request of a kind through the controller's takeoff method.
    int TakeoffRequest(TTabletAction Kind, TControllerTakeoff Takeoff, double& Quantity);
    // Start values of a scale dialog run and, after acceptance, its results.
    struct TScaleRun {
        int Units = 1;
        std::string Scale;
        double Factor = 0;
        double Skew = 0;
    };
    int RunScaleDialog(TTarnAdvScaleDlg_base& Dialog, TTarnLastScaleType Kind, bool Dual,
                       bool Horizontal, TScaleRun& Values);
    // The scale prompt after a new drawing was loaded: the current cell, made a cell "**" of
    // the new drawing, runs the scale dialog; a cell that held a takeoff comes back as it was.
    void PromptForNewDrawingScale(TTarnDrawingListOS& list);
    // After a drawing was opened or chosen again: the current cell, if it holds no takeoff, is
    // the next new cell and lies on that drawing with its scale; a cell that keeps its takeoff
    // stays where it is and the drawing waits for the next cell that no drawing knows.
    void PlaceNextNewCellOn(int Drawing);
    // The current cell, its reference kept, made a cell of `Drawing` with that drawing's
    // defaults and nothing measured.
    void MoveCurrentCellTo(int Drawing);
    // Reads `Cell` from its line in the cell list of the drawing list's current drawing, as
    // that line holds it; false, leaving the cell as it is, when that list holds no line for it.
    bool ReadCellFromItsLine(TTarnCellInfoOS& Cell);
    // After the drawing manager's OK: a current cell that holds a takeoff is read again from
    // its line, on its own drawing, which becomes current; false for a cell that holds none.
    bool KeepMeasuredCurrentCell();
    // The open dialog's question whether a file and page are a drawing of the project.
    void OpenDialogTestAlreadyOpened(TObject* Sender, const std::string& AFileName, int APage,
                                     bool& AlreadyOpen);
    // The manager exchange's steps and the manager's events.
    void FillManager(bool EmptyCell);
    void ReadManagerResults(bool NewCell);
    void GetManagerDefaults();
    void BindManagerEvents(TdlgAdvDwgMgr_OS& manager);
    void ManagerScaleDrawing(int Units);
    void ManagerOpenDrawing();
    void ManagerRotateDrawing();
    // The manager's entries and search paths taken from the controller.
    void RefreshManagerEntry(int DrawingNo);
    // The manager; raises when none runs.
    TdlgAdvDwgMgr_OS& RunningManager() const;

    std::unique_ptr<TTarnAdvDigitizer_InterfaceOSM> fController;
    TdlgShellOpenAdv* fOpenDialog = nullptr;
    bool fProjectCADColor = true;
    bool fProjectCADBonW = true;
    bool fProjectCADThickLines = true;
    TTarnLastScaleType fLastScaleType = ls_Unknown;
    // The drawing opened last, while the current cell kept its takeoff on another drawing:
    // the next cell that no drawing knows goes there. -1 when none is pending.
    int fOpenedDrawing = -1;
    // Cells (reference without sheet) whose takeoff text the last Append could not read.
    std::set<std::string> fUnreadCells;
    int fOldDrawingIndex = -1;
    int FDwgMgrVisibleTab = 0;
};

} // namespace tarn
