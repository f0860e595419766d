#pragma once
// TTarnAdvCustomDigitizer_InterfaceOnScreen: the controller level of an on-screen takeoff. It
// adds the drawing file and page shown, zoom, origin, rotation, snapping, the CAD drawing
// defaults, the open-drawing run and its share of the setup exchange. The window is the
// on-screen takeoff window (TfrmAdvOSTakeoff_Base or above); the members that need it answer
// their fallback when the window is of the first level only.

#include "platform/core/Geometry.h"
#include "takeoff/TarnAdvDigif.h"

namespace tarn {

class TfrmAdvOSTakeoff_Base;

class TTarnAdvCustomDigitizer_InterfaceOnScreen : public TTarnAdvCustomDigitizerInterfaceVB {
public:
    TTarnAdvCustomDigitizer_InterfaceOnScreen();
    ~TTarnAdvCustomDigitizer_InterfaceOnScreen() override;

    bool DefaultCADColor = true;
    bool DefaultCADThickLines = true;
    bool DefaultCADBonW = true;

    // The on-screen window; nullptr without one.
    TfrmAdvOSTakeoff_Base* Window() const;

    // The window's factor label shows the factor with two decimals.
    void SetFactor(double value) override;
    // Clears the window's load-message suppression and keeps the reference.
    void SetSRC(const std::string& value) override;

    bool DrawingLoaded() const;
    virtual bool CADScaling() const;
    std::string FileName() const;
    int Page() const;
    double OrgX() const;
    void SetOrgX(double value);
    double OrgY() const;
    void SetOrgY(double value);
    double Zoom() const;
    void SetZoom(double value);
    TPoint ZoomOrigin() const;
    void SetZoomOrigin(const TPoint& value);
    int Rotation() const;
    void SetRotation(int value);
    int SnapAngle() const;
    void SetSnapAngle(int value);
    int SnapGrid() const;
    void SetSnapGrid(int value);
    bool ScalePrompt() const;
    bool ShowClosePrompt() const;
    void SetShowClosePrompt(bool value);
    bool AlwaysSaveChanges() const;
    void SetAlwaysSaveChanges(bool value);
    std::string DrawingFilePath() const;
    void SetDrawingFilePath(const std::string& value);
    std::string DefaultDrawingFilePath() const;
    void SetDefaultDrawingFilePath(const std::string& value);

    void get_CellInfo(const std::string& SRC, std::string& Scale, std::string& DwgFileName,
                      std::string& CellType, TColor& LineColor, bool& NewCell, int& Drawing_Index);
    void get_ScaleInfo(const std::string& SRC, std::string& Scale, int& Units, double& Factor,
                       bool& NewCell);
    bool IsNewCell(const std::string& SRC);
    std::string getFileNameExt(const std::string& SRC);
    std::string getFullDrawingName(const std::string& SRC);
    void getFileInfo(const std::string& SRC, std::string& PrintFileName, int& Page, int& Rotation);
    std::string getDrawing_Page(int iDwg);
    // The drawing list's index of the file and page, -1 when it is not in the project.
    int IsAlreadyOpened(const std::string& sFileName, int iPage);
    // True when the window's drawing-file update type is above 0.
    bool getDrawingListItemChange();
    // Hands the file and page to the window, unless the name is empty or "(None)".
    void SetFileNamePaged(const std::string& sFileName, int iPage);

    void Append(const std::string& buffer, const std::string& AppendCell) override;
    void LoadW(const std::u16string& buffer) override;
    std::string compressDrawing() override;
    TTarnAdvStyleSet* StyleSetControl() const override;

    // Loads the drawing and, unless the window accepts drawings without asking, runs it for
    // the user to accept (or rotate and deskew); true when it loaded and was accepted.
    virtual bool Digitize_OpenDrawingFile(const std::string& sFileName, int iPage,
                                          bool ARotateDeskew);
    // Replaced by Digitize_Scale_N; always raises eInvalidCall.
    int Digitize_Scale();
    virtual int Digitize_Scale_N(int& iUnits, std::string& sScale, double& nFactor,
                                 double& nSkew) = 0;
    int Digitize_Setup() override;
    // Makes the print preview when there is none and prepares it from the window.
    virtual void PrintInitiate() = 0;
    // Pixels per inch of the drawing; 200 without a window. The multi-drawing level asks its
    // window.
    virtual int DPI() const;
    // Also the preview engine's units, the drawing list and the style set.
    void PrintSetup() override;

protected:
    // The window shows its drawing at full size again; the level with the viewers does it.
    virtual void RestoreFullSize() {}
    // The window's drawing-file update type; -1 where the window keeps none.
    virtual int DwgFileUpdateType() const { return -1; }

    std::string fSRC;
};

} // namespace tarn
