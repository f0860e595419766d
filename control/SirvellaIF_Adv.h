#pragma once
// TSirvella_IF_Adv: the control's main form ("Sirvella_IF"). It owns the takeoff controller,
// the CAD scale dialog, the credits dialog and the one drawing open dialog, keeps the
// current cell, and produces and reads the per-cell and project texts of the workbook.
//
// Creation reads nothing of the settings yet: the host writes InstallPath and ExcelVersion
// and then calls digitize_setVersion, which reads them (StartSession).

#include "control/BrennIF_Adv.h"

#include <memory>

namespace tarn {

class TTarnAdvCreditsDlg;
class TTarnAdvScaleDlg_CAD;
class TTarnAdvScaleDlg_base;
class TTarnDrawingListOS;
class TdlgShellOpenAdv;

enum TTarnLastScaleType { ls_Unknown, ls_CAD, ls_NotCAD };

class TSirvella_IF_Adv : public TBrenn_IF_Adv {
    Q_OBJECT
public:
    explicit TSirvella_IF_Adv(QWidget* parent = nullptr);
    // Saves the settings and frees the controller and the current cell.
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

    TTarnAdvDigitizer_InterfaceOSM* TarnDigitizer_InterfaceOSM() const { return fController.get(); }
    std::unique_ptr<TTarnAdvScaleDlg_CAD> ScaleDlg_CAD;
    std::unique_ptr<TTarnAdvCreditsDlg> CreditsDlg;
    TdlgShellOpenAdv* OpenDialog() const { return fOpenDialog; }

protected:
    void TarnSaver1Restoring() override;
    // The gates of the requests on the current cell: true when it has a drawing (a scale);
    // otherwise the user is asked, and OK tries to load one (to set one).
    bool CheckDrawingLoaded();
    bool CheckScaleSet();
    // What OK on a gate's question runs: the drawing open dialog and the scale dialog, which
    // belong to the drawing and scale requests; true when a drawing was loaded (a scale set).
    virtual bool OpenDrawingForRequest();
    virtual bool SetScaleForRequest(bool ADualScale);
    // The current cell becomes the current line of its drawing's cell list in the controller.
    void SendCellToTakeoff();
    // After an accepted takeoff (Result 1) the current cell is read back from that line.
    void ReadTakeoffResult(int Result, TTabletAction Kind);

private:
    // The engine's drawing list; nullptr without a takeoff window.
    TTarnDrawingListOS* DrawingList() const;
    void CreateSettingsFile();
    void CreateOpenDialog();
    void ProjectCADDefaultsFromSettings();
    // The factor text of a cell: fixed with 4 decimals, divided for a CAD drawing shown.
    std::string FactorText(const TTarnCellInfoOS& cell) const;
    // Runs a request part, showing its exception in the message box (error, OK).
    void ReportErrors(const std::function<void()>& body);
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

    std::unique_ptr<TTarnAdvDigitizer_InterfaceOSM> fController;
    TdlgShellOpenAdv* fOpenDialog = nullptr;
    bool fProjectCADColor = true;
    bool fProjectCADBonW = true;
    bool fProjectCADThickLines = true;
    TTarnLastScaleType fLastScaleType = ls_Unknown;
    int fOldDrawingIndex = -1;
    int FDwgMgrVisibleTab = 0;
};

} // namespace tarn
