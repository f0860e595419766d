#pragma once
// TdlgAdvOSSetup_V4: the setup dialog the system shows ("Sirvella XL Setup"). It adds the
// on-screen options to the base form: drawing acceptance and PDF rendering, saving changed
// drawings, CAD display defaults, cursor, snapping, takeoff sound, rubber band, the decimal
// settings of the printed report (kept in the "Print Preview" section, written only after
// OK), and a Default button that resets the active page, or every page with Alt held down.
//
// TTarnAdvOSSetupDlg is its non-visual half: the controller makes the form (CreateForm),
// fills it, runs it (Execute_Int) and reads it back before it frees it (FreeForm).

#include "takeoff/dlg_AdvSetup_Base.h"
#include "widgets/TarnAdvBaseDlgNP.h"

class QComboBox;

namespace tarn {

class TTarnAdvComboBox;
class TTarnAdvOfficeRadioButton;
class TTarnAdvSpinEdit;

class TdlgAdvOSSetup_V4 : public TdlgAdvSetup_Base {
    Q_OBJECT
public:
    explicit TdlgAdvOSSetup_V4(QWidget* parent = nullptr);

    bool SuppressAcrobat() const;
    void SetSuppressAcrobat(bool value);
    bool ScalePrompt() const;
    void SetScalePrompt(bool value);
    bool SuppressAutoscale() const;
    void SetSuppressAutoscale(bool value);
    bool MultiPreview() const;
    void SetMultiPreview(bool value);
    // True while "Accept Single Drawings" is clear.
    bool SuppressAcceptDrawing() const;
    void SetSuppressAcceptDrawing(bool value);
    // "Always Save", "Prompt to Save", "Never Save": setting false moves to "Never Save" only
    // from the property's own item.
    bool AlwaysSave() const;
    void SetAlwaysSave(bool value);
    bool ShowSave() const;
    void SetShowSave(bool value);
    bool UseVector() const;
    void SetUseVector(bool value);
    bool UseAcrobat() const;
    void SetUseAcrobat(bool value);
    bool EnableAcrobat() const;
    void SetEnableAcrobat(bool value);

    bool DefaultCADColor() const;
    void SetDefaultCADColor(bool value);
    bool DefaultCADThickLines() const;
    void SetDefaultCADThickLines(bool value);
    bool DefaultCADBonW() const;
    void SetDefaultCADBonW(bool value);

    bool ShowViewToolbar() const;
    void SetShowViewToolbar(bool value);
    // 0 Box Cross, 1 Shadow Cross, 2 Thin Cross.
    int CursorStyle() const;
    void SetCursorStyle(int value);
    bool ShowLayerPanel() const;
    void SetShowLayerPanel(bool value);
    int SnapAngle() const;
    void SetSnapAngle(int value);
    int SnapGrid() const;
    void SetSnapGrid(int value);
    bool EnableAutoScroll() const;
    void SetEnableAutoScroll(bool value);
    // 0 "No Sound" to 8 "Wav File".
    int SoundAction() const;
    void SetSoundAction(int value);
    // The edit's file while "Wav File" is chosen, else empty.
    std::string SoundFile() const;
    void SetSoundFile(const std::string& value);
    // 1 to 3; other values are ignored.
    int RubberbandWidth() const;
    void SetRubberbandWidth(int value);

    bool SuppressPrintScale() const;
    void SetSuppressPrintScale(bool value);
    int DecimalPlaces() const;
    void SetDecimalPlaces(int value);
    // "Default", ".", "," as the item index.
    int DecimalSeparator() const;
    void SetDecimalSeparator(int value);

    TTarnAdvOfficeRadioButton* rbUseVector = nullptr;
    TTarnAdvOfficeRadioButton* rbUseAcrobat = nullptr;
    TTarnAdvOfficeCheckBox* cbSuppressAcrobat = nullptr;
    TTarnAdvOfficeCheckBox* cbScalePrompt = nullptr;
    TTarnAdvOfficeCheckBox* cbSuppressAutoscale = nullptr;
    TTarnAdvOfficeCheckBox* cbAcceptSingle = nullptr;
    TTarnAdvOfficeCheckBox* cbAcceptMultiple = nullptr;
    TTarnAdvOfficeRadioGroup* rgChangedDrawings = nullptr;
    TTarnAdvGlowButton* btnStyleFileDefault = nullptr;
    TTarnAdvOfficeCheckBox* cbCADColor = nullptr;
    TTarnAdvOfficeCheckBox* cbCADThickLines = nullptr;
    TTarnAdvOfficeCheckBox* cbCADBonW = nullptr;
    TTarnAdvOfficeCheckBox* cbShowViewToolbar = nullptr;
    TTarnAdvOfficeRadioGroup* rgCursorStyle = nullptr;
    TTarnAdvOfficeCheckBox* cbShowLayerPanel = nullptr;
    TTarnAdvComboBox* cmbSnapAngle = nullptr;
    TTarnAdvComboBox* cmbSnapGrid = nullptr;
    TTarnAdvOfficeCheckBox* cbEnableAutoScroll = nullptr;
    TTarnAdvComboBox* cmbSound = nullptr;
    TTarnAdvEdit* edtSoundFile = nullptr;
    TTarnAdvGlowButton* btnSoundFile = nullptr;
    TTarnAdvGlowButton* btnSoundTest = nullptr;
    TTarnAdvSpinEdit* seRubberband = nullptr;
    TTarnAdvOfficeCheckBox* cbSuppressPrintScale = nullptr;
    TTarnAdvSpinEdit* seDecimalPlaces = nullptr;
    TTarnAdvComboBox* cmbDecimalSeparator = nullptr;

    void btnDefaultClick(bool altDown) override;
    // The style file of the common documents folder, applied.
    void btnStyleFileDefaultClick();
    void btnSoundFileClick();
    void btnSoundTestClick();
    // "StyleSets.ini" of the common documents folder's product folder.
    static std::string CommonStyleFile();

protected:
    void PosSaverRestoring(TObject* sender) override;
    void PosSaverSaving(TObject* sender) override;

private:
    void ResetPage(int page);
    void RestoreInstalledStyles();
    void SoundChanged();

    std::string FSoundFile;
};

class TTarnAdvOSSetupDlg : public TTarnAdvBaseDlgNP {
public:
    explicit TTarnAdvOSSetupDlg(QWidget* owner = nullptr);

    // Makes the form (freed by FreeForm or the destructor) and returns it.
    TdlgAdvOSSetup_V4* CreateForm();
    TdlgAdvOSSetup_V4* SetupForm() const;
    using TTarnAdvBaseDlgNP::FreeForm;
};

} // namespace tarn
