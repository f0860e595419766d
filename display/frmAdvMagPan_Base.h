#pragma once
// TfrmAdvMagPan_Base: the form shared by every magnifier and pan window. A sizeable tool
// window that stays on top, with the dialog base's OK and Cancel hidden and, below the main
// area, Panel1 holding the "Zoom:" label and a track bar. Flavours put their view into
// MainArea().
//
// Size: SavedWidth/SavedHeight (-1 for none) are applied to the position saver at activation
// and taken from the window when the user closes it. A close by the user, not by the program
// (ProgramClose), posts kMagPanClosedMessage with both parameters 0 to MessageHandle.
//
// Resizing restarts timResize (1000 ms, running from creation); its timer event stops it.
// The timer is a TViewerTimer, so tests step it with Elapse.

#include "display/ViewerTimer.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QPointer>

class QLabel;

namespace tarn {

class TAdvPanel;
class TAdvTrackBar;

// Posted to the owner when the user closes a magnifier or pan window (WM_USER + 32).
constexpr int kMagPanClosedMessage = 0x420;

class TfrmAdvMagPan_Base : public TdlgAdvBaseNP {
    Q_OBJECT
public:
    explicit TfrmAdvMagPan_Base(QWidget* parent = nullptr);
    ~TfrmAdvMagPan_Base() override;

    TAdvPanel* Panel1;
    QLabel* Label1;
    TAdvTrackBar* TrackBar1;
    TViewerTimer& timResize() { return fTimResize; }

    // Where a flavour places its view (the dialog base's main area).
    QWidget* MainArea() const;

    // Stored only; the CAD flavour uses it.
    bool Busy() const { return fBusy; }
    void SetBusy(bool Value) { fBusy = Value; }
    bool HaveShown() const { return fHaveShown; }
    bool AllowCloseButton() const { return FAllowCloseButton; }
    // The close button and system menu (true) or no border icons (false).
    void SetAllowCloseButton(bool Value);
    QObject* MessageHandle() const { return FMessageHandle.data(); }
    void SetMessageHandle(QObject* Value) { FMessageHandle = Value; }
    // Reading answers the window's current size; the stored value (-1 for none) is what the
    // next activation applies.
    int SavedWidth() const { return width(); }
    int SavedHeight() const { return height(); }
    void SetSavedWidth(int Value) { FSavedWidth = Value; }
    void SetSavedHeight(int Value) { FSavedHeight = Value; }
    int StoredSavedWidth() const { return FSavedWidth; }
    int StoredSavedHeight() const { return FSavedHeight; }
    bool ProgramClose() const { return FProgramClose; }
    void SetProgramClose(bool Value) { FProgramClose = Value; }
    bool ShowTrackBar() const;
    void SetShowTrackBar(bool Value);

    // Without a place to keep its settings (no settings file, or no registry key in registry
    // mode) the window keeps no position instead of failing to show.
    void SetINIFile(const std::string& fileName) override;
    void SetRegKey(const std::string& key) override;
    void SetUseINI(bool useIni) override;

    void done(int result) override;

protected:
    void FormShow() override;
    void FormActivate() override;
    void FormCloseQuery(bool& canClose) override;
    // The window was resized (not called while Qt lays out a hidden window).
    virtual void FormResize();
    virtual void timResizeTimer();
    void Panel1Resize();

    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void UpdateSaverEnabled();
    void ApplyWindowFlags();

    TViewerTimer fTimResize{1000};
    bool fBusy = false;
    bool fHaveShown = false;
    bool FAllowCloseButton = false;
    QPointer<QObject> FMessageHandle;
    int FSavedWidth = -1;
    int FSavedHeight = -1;
    bool FProgramClose = false;
};

} // namespace tarn
