#pragma once
// TTarnAdvDigitizer_InterfaceOSM: the controller the system makes (the main form's
// IF_Takeoff). It owns the multi-drawing takeoff window from construction to destruction, the
// setup dialog while a setup runs and the print preview from PrintInitiate until the print
// ends; it runs the two-point scale measurement, prints from inside the takeoff window and
// forwards drawing-list, cache and shortcut questions to the window.

#include "model/TarnScreenConst.h"
#include "platform/core/Object.h"
#include "takeoff/TarnAdvDigifOSM_Base.h"
#include "ui/ShortCutKeys.h"

#include <memory>

namespace tarn {

class TdlgShellOpenAdv;
class TfrmAdvOSTakeoffMulti;

class TTarnAdvDigitizer_InterfaceOSM : public TTarnAdvDigitizer_InterfaceOSM_Base {
public:
    TTarnAdvDigitizer_InterfaceOSM();
    ~TTarnAdvDigitizer_InterfaceOSM() override;

    TfrmAdvOSTakeoffMulti& MultiWindow() const { return *fWindow; }

    // The host's single open dialog, whose loaders read the drawings (not owned).
    TdlgShellOpenAdv* OpenDialog() const;
    void SetOpenDialog(TdlgShellOpenAdv* dialog);
    int PathCount() const;
    int CreationVersion() const;
    void SetCreationVersion(int value);
    bool UseAcrobat() const;
    bool UseVector() const;
    bool HideEmptyLayers() const;
    void SetHideEmptyLayers(bool value);
    bool EnableScrollbars() const;
    TbsFileType FileType() const;
    int DPI() const override;
    // Whether the drawing took its scale from the drawing itself.
    bool UseAutoScale() const;
    // The window's colour dialog, which the setup dialog uses too.
    TSelectColorDlg* SelectColorDlg() const;
    // Shows the window's information about the drawing.
    void Digitize_DrawingInfo();

    void LoadPathInfo(const std::string& DrawingInfo);
    std::string getDrawingInfo(int DrawingNo) override;
    void setDrawingInfo(int DrawingNo, const std::string& Value) override;
    void AddSelectedCell(const std::string& sRowCol);
    // No chooser here: the drawing number given is the one chosen.
    int digitize_SelectDrawing(int Drawing);
    // The window's browse run for drawings to add: 0 nothing chosen, 1 one file and page
    // (written back), 2 all files of its folder, 3 all pages of the file were added.
    int BrowseDrawingFile(std::string& sFileName, int& iPage, bool SingleDrawing,
                          bool DrawingManager);
    // The window's re-pointing of the current drawing at another file.
    bool ReplaceDrawing();
    // Whether the current drawing is of file kind OldType (-1 takes its kind and answers true).
    bool IsSameDrawingType(int& OldType);
    void PurgeCache();
    // The window's: a project replaced keeps nothing of the last one's drawings.
    void InitDrawingData() override;
    int VisibleToAbsolute(int iDrawing) const;
    int AbsoluteToVisible(int iDrawing) const;
    std::string getDrawingDescription(int iDwg) const;
    std::string getXRefSearchPaths(int ADrawingNo) const;
    void setXRefSearchPaths(int ADrawingNo, const std::string& Value);

    // The stored 16-bit shortcut of the window's action of exactly that name; 0 when none.
    // Writes the search to the debug log.
    TShortCut GetShortCut(const std::string& AName) const;

    // Two points a known distance apart: on 1 the factor, skew, units and the preset name
    // within 10 % of the factor ("Nonstandard" when none) are written. The shortcuts of
    // Delete Last and Close Area/End Line are off during the run and back afterwards.
    int Digitize_Scale_N(int& iUnits, std::string& sScale, double& nFactor, double& nSkew) override;
    // The window shows the controller's help file during the run.
    int RunDigitizeFunction(const std::string& ASuffix, TTabletAction AAction) override;
    // Any exception of the setup gives 3.
    int Digitize_Setup() override;
    void PrintInitiate() override;
    // True only when the host's title dialog answered 1; false without a handler.
    bool PrintTitleDialog();
    // Prints the window's takeoff through the preview; the report titles come back as they
    // were, also when an exception passes.
    void PrintFromTakeoff();

protected:
    // The preview PrintInitiate makes.
    virtual std::unique_ptr<TfrmAdvPrintPrvw> CreatePreview();
    // The next (takeoff text, cell reference) to print; an empty text ends the print. The
    // window hands out the cells its View Takeoff choice shows.
    virtual bool NextPrintCell(std::string& cell, std::string& src);
    void RestoreFullSize() override;
    int DwgFileUpdateType() const override;

private:
    std::unique_ptr<TfrmAdvOSTakeoffMulti> fWindow;
    int fPrintPosition = 0;
};

} // namespace tarn
