#pragma once
// TfrmAdvPrintPrvw: the print preview's base window. It shows one printed page at screen size
// (the margins as panels round the printable area), keeps the page settings (printer,
// orientation, margins, print font, number format, legend), the tool buttons and the list of
// preset scales, and leaves the drawing and the takeoff on the page to the levels above
// (TfrmAdvPrintPrvwOS, TfrmAdvPrintPrvwOSM).
//
// The takeoff controller creates the last level, sets the settings file, calls Initialize,
// PrintClear, the axes, units and scales, PrintAppend once per takeoff cell, the title texts
// and the drawing, runs ShowModal and reads back CompressPDF and PrintStyle_2nd.
//
// The preview owns its takeoff engine, which builds every printed page. Button actions do
// nothing while another one runs (the busy flag); closing is refused meanwhile.

#include "model/AdvCustomDrawListVB.h"
#include "model/TarnFont.h"
#include "platform/report/PrinterDevice.h"
#include "ui/fAdvPrintPrvwGeometry.h"
#include "widgets/HandlerGuard.h"
#include "widgets/TMSStyle.h"

#include <QDialog>
#include <array>
#include <functional>
#include <memory>
#include <string>

class QComboBox;
class QLabel;

namespace tarn {

class TAdvFormStyler;
class TFormPosSaver;
class TTarnAdvGlowButton;
class TTarnAdvMessageDlg;

class TfrmAdvPrintPrvw : public QDialog, public TObject, public THandlerHost {
    Q_OBJECT
public:
    // Takes the engine the last level made.
    TfrmAdvPrintPrvw(std::unique_ptr<TTarnAdvCustomDrawListVB> engine, QWidget* parent);
    ~TfrmAdvPrintPrvw() override;

    TTarnAdvCustomDrawListVB& Drawlist() const { return *fDrawlist; }

    // --- What the controller sets and reads ----------------------------------------------

    // Restores the settings; the printer is in portrait.
    void Initialize();
    // The engine forgets every appended cell.
    void PrintClear();
    // Runs the window modally (answered by the scripted answers when they are active).
    int ShowModal();

    std::string INIFile() const;
    std::string INISection() const;
    std::string RegKey() const;
    bool UseINI() const;
    std::string HelpFile;
    // Pages always print as pictures: reads false, and setting it switches the engine's
    // metafile printing off.
    bool PrintMetaFiles() const { return false; }
    void SetPrintMetaFiles(bool);
    bool PrintStyle_2nd = false;
    bool CompressPDF = false;
    // 1 architectural, 2 metric, any other value engineering: the preset table.
    int PrintUnits = 1;
    bool PrintDualScale = false;
    std::string PrintScale;
    std::string PrintScaleY;
    double PrintFactor() const { return fPrintFactor; }
    double PrintFactorY() const { return fPrintFactorY; }
    // The factor the takeoff was measured at (the last value given to SetPrintFactor).
    double TakeoffFactor() const { return fTakeoffFactor; }
    // Enables "Show Style Legend".
    bool UseStyles() const;
    TTMSStyle Style() const;
    void SetStyle(TTMSStyle style);
    // Whether the controls show their hints (tool tips).
    bool ShowHint() const { return fShowHint; }
    void SetShowHint(bool show);
    bool Rotated() const { return fRotated; }
    bool MultiDrawingPrint() { return GetMultiDrawingPrint(); }

    // Title-block texts and axes, kept by the engine.
    void SetJob(const std::string& v) { fDrawlist->Job = v; }
    void SetLocation(const std::string& v) { fDrawlist->Location = v; }
    void SetMeasurement(const std::string& v) { fDrawlist->Measurement = v; }
    void SetAppProgram(const std::string& v) { fDrawlist->AppProgram = v; }
    void SetReportTitle1(const std::string& v) { fDrawlist->ReportTitle1 = v; }
    void SetReportTitle2(const std::string& v) { fDrawlist->ReportTitle2 = v; }
    void SetReportTitle3(const std::string& v) { fDrawlist->ReportTitle3 = v; }
    const TAXIS& XAxis() const { return *fDrawlist->XAxis(); }
    void SetXAxis(const TAXIS& axis) { *fDrawlist->XAxis() = axis; }
    const TAXIS& YAxis() const { return *fDrawlist->YAxis(); }
    void SetYAxis(const TAXIS& axis) { *fDrawlist->YAxis() = axis; }

    // --- Virtual operations, in this order -------------------------------------------------

    // Sizes the window and the page from the printer, the orientation and the margins.
    virtual void LayoutPage();
    virtual void PrintPage(bool ToFile, const std::string& FileName) = 0;
    // Sets the view for a print factor.
    virtual void ApplyScale(double factor) = 0;
    // Applies the view and repaints.
    virtual void ShowView() = 0;
    virtual void RotateCCW() = 0;
    virtual void RotateCW() = 0;
    virtual void RefreshPage() = 0;
    // Stores the takeoff's factor and the print factor; 0 stores 1.0.
    virtual void SetPrintFactor(double factor);
    virtual void SetPrintFactorY(double factor);
    virtual void SetUseStyles(bool value);
    virtual void SetINIFile(const std::string& fileName);
    virtual void SetRegKey(const std::string& key);
    virtual void SetUseINI(bool useIni);
    virtual void SetINISection(const std::string& section);
    virtual bool GetMultiDrawingPrint() = 0;
    virtual void PrintAppend(const std::string& buffer, const std::string& AppendCell) = 0;

    // --- Page and settings ------------------------------------------------------------------

    const TPrintPageLayout& PageLayout() const { return fLayout; }
    // The printer the page is laid out for and printed on: its index (-1 the default) and
    // numbers; letter paper without unprintable edges when no printer is installed.
    int PrinterIndex = -1;
    TPrinterCaps PrinterCaps() const;
    bool Portrait() const { return fPortrait; }
    const TPreviewMargins& Margins() const { return fMargins; }
    void SetMargins(const TPreviewMargins& margins);
    const TarnFont& PrintFont() const { return fPrintFont; }
    void SetPrintFont(const TarnFont& font) { fPrintFont = font; }
    // Help topics of the window and of the margins dialog.
    int HelpContext = 0;
    int MarginsHelpContext = 0;
    static constexpr int kPrintSetupHelpContext = 187;
    // The index of the scale list last applied; -1 none.
    int AppliedScaleIndex() const { return fAppliedIndex; }
    // The preset table of PrintUnits.
    const TScaleInfoArray& ScaleTable() const;
    bool Busy() const { return fBusy; }
    bool NothingToPrint() const { return fNothingToPrint; }
    TFormPosSaver& Saver() const { return *PosSaver; }
    // The message box the preview and its engine show messages in.
    int ShowMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                    TMsgDlgButtons buttons, int helpContext = 0, TMsgDlgBtn defaultButton = mbOK);

    // --- Controls ---------------------------------------------------------------------------

    QWidget* pnlToolbar;
    TTarnAdvGlowButton* btnPrint;
    TTarnAdvGlowButton* btnPrintToFile;
    TTarnAdvGlowButton* btnPrintSetup;
    TTarnAdvGlowButton* btnPrintOptions;
    TTarnAdvGlowButton* btnMargins;
    TTarnAdvGlowButton* btnOrientation;
    TTarnAdvGlowButton* btnFont;
    TTarnAdvGlowButton* btnRotateCCW;
    TTarnAdvGlowButton* btnRotateCW;
    TTarnAdvGlowButton* btnBorder;
    TTarnAdvGlowButton* btnMeasurements;
    TTarnAdvGlowButton* btnStyleLegend;
    TTarnAdvGlowButton* btnHelp;
    TTarnAdvGlowButton* btnClose;
    QComboBox* cmbScale;
    QWidget* pnlPage;
    QWidget* pnlMarginTop;
    QWidget* pnlMarginLeft;
    QWidget* pnlMarginBottom;
    QWidget* pnlMarginRight;
    QWidget* pnlPrintArea;
    QWidget* sbStatus;
    std::array<QLabel*, 2> sbPanels;

    // Button handlers (also what a click runs).
    void btnPrintClick();
    void btnPrintToFileClick();
    void btnPrintSetupClick();
    virtual void btnPrintOptionsClick();
    void btnMarginsClick();
    virtual void btnOrientationClick();
    virtual void btnFontClick();
    virtual void btnRotateCCWClick();
    virtual void btnRotateCWClick();
    void btnBorderClick();
    virtual void btnMeasurementsClick() {}
    virtual void btnStyleLegendClick() {}
    void btnHelpClick();
    // The scale list's change: applies the selected preset unless it is the one applied.
    virtual void ScaleListChange();
    // Closing is refused while an action runs; otherwise the settings are saved (a failure is
    // reported and the preview closes all the same).
    void done(int result) override;
    // Runs a paint of the page: the engine's messages and the paint's error are held and the
    // first is shown once, after the paint.
    void PaintGuarded(const std::function<void()>& paint);

protected:
    // A handler's error goes to the preview's message box.
    void ShowHandlerError(const std::string& message) override;
    // Busy for the lifetime of the scope, with the hourglass; both come back.
    class TBusyScope {
    public:
        explicit TBusyScope(TfrmAdvPrintPrvw& form);
        ~TBusyScope();
        TBusyScope(const TBusyScope&) = delete;
        TBusyScope& operator=(const TBusyScope&) = delete;

    private:
        TfrmAdvPrintPrvw& form_;
    };

    // Showing: button states, the scale list, the layout and the font check.
    virtual void FormShow();
    // Closing (not refused): the settings are saved.
    virtual void FormClose();
    virtual void PosSaverRestoring(TObject* sender);
    virtual void PosSaverSaving(TObject* sender);
    // Places the tool buttons for the window's width.
    virtual void LayoutToolbar();
    // The buttons that follow "Select Font", in order; the levels add theirs.
    virtual std::vector<TTarnAdvGlowButton*> MiddleButtons() const;
    // The print font as the canvas draws it.
    void CheckPrintFont();
    // "Print" and "Print to file." enabled, the orientation button while the printer is in
    // portrait.
    void SetButtonStates();
    // The preset table's names, largest factor first.
    void FillScaleList();
    // Margins from or to the settings at once.
    void ReadMargins();
    void WriteMargins();
    // Starts the nothing-to-print countdown (once).
    void StartCloseCountdown();
    TTarnAdvGlowButton* NewButton(const QString& hint, int helpContext, bool checkable);
    // True while another action runs: the click does nothing, and a toggle it made is taken
    // back.
    bool RefusedWhileBusy(TTarnAdvGlowButton* button);

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

    TFormPosSaver* PosSaver;
    TAdvFormStyler* Styler;
    std::unique_ptr<TTarnAdvMessageDlg> fMessageDlg;
    TPrintPageLayout fLayout;
    double fPrintFactor = 1;
    double fPrintFactorY = 1;
    double fTakeoffFactor = 1;
    bool fPortrait = true;
    // The printer's own orientation; it returns to portrait after every setup.
    bool fPrinterPortrait = true;
    // The paper, copies and colour last chosen in Print Setup, used by the layouts and prints
    // while the window lives.
    std::unique_ptr<TChosenPrinterSetup> fPrinterSetup;
    bool fRotated = false;
    bool fBusy = false;
    bool fNothingToPrint = false;
    bool fPainting = false;
    bool fPaintReported = false;
    std::string fHeldCaption;
    std::string fHeldText;
    int fCountdown = 0;
    int fAppliedIndex = -1;
    TPreviewMargins fMargins;
    TarnFont fPrintFont;
    // Fixed heights beside the page (dh); the page panel spans the width (dw 0).
    int fToolbarHeight = 40;
    int fStatusHeight = 22;
    int fButtonSide = 34;
    bool fShowHint = true;

private:
    std::unique_ptr<TTarnAdvCustomDrawListVB> fDrawlist;
};

} // namespace tarn
