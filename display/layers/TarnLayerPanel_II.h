#pragma once
// TTarnLayerPanel_II: the panel at the left of a drawing that lists its layers (the CAD
// layers of a CAD drawing, or the optional-content layers used on the shown PDF page). Each
// row shows the layer's colour, a bulb that shows or hides it, for CAD a snowflake that
// freezes or thaws it, and its name; buttons show or hide all, freeze or thaw all (CAD) and
// close the panel. The panel changes the viewer's layers at once and keeps the drawing's
// layer texts in step: before a change it asks its owner for the current text, after it it
// hands the changed text back.
//
// Layer texts (see display/layers/LayerTexts.h): CAD layer i at position i + 1, PDF layer
// number n at position n + 1. Rows: OCGArray holds, per row in the order added, {OCG, Layer}
// = {i, i + 1} for CAD and {group ID, n} for PDF; the grid may show the rows sorted, and
// every operation maps a display row to its entry through the grid's sorted-row index.
//
// The panel holds its viewer as a TTarnCustomViewer and reaches the CAD-only operations
// through CADLayersOf; the viewer is not owned and is forgotten when it is destroyed.

#include "display/ImageList.h"
#include "display/TarnCustomViewer.h"
#include "display/layers/TarnLayerGrid.h"
#include "platform/core/Object.h"
#include "widgets/AdvPanel.h"
#include "widgets/HandlerGuard.h"
#include "widgets/PanelStyler.h"

#include <QPointer>
#include <functional>
#include <string>
#include <vector>

namespace tarn {

class TTarnAdvGlowButton;
class TTarnAdvLabel;

using TOnGetLayerVisibilityEvent =
    std::function<void(std::string& ALayersVisible, TObject* Sender)>;
using TOnUpdateLayerVisibilityEvent =
    std::function<void(const std::string& ALayersVisible, TObject* Sender)>;
using TTarnLayerClickEvent = std::function<void(int Layer, bool LayerVisible, TObject* Sender)>;

class TTarnLayerPanel_II : public TAdvPanel, public TObject, public THandlerHost {
    Q_OBJECT
public:
    explicit TTarnLayerPanel_II(QWidget* parent = nullptr);
    ~TTarnLayerPanel_II() override;

    TAdvPanel* pnlCaption;
    TTarnAdvLabel* lblCaption;
    TTarnAdvGlowButton* btnClose;
    TAdvPanel* pnlButtons;
    TTarnAdvGlowButton* btnShowAll;
    TTarnAdvGlowButton* btnHideAll;
    TTarnAdvGlowButton* btnFreezeAll;
    TTarnAdvGlowButton* btnThawAll;
    TAdvPanel* pnlNoLayers;
    TTarnAdvLabel* lblNoLayers;
    TTarnLayerGrid* Grid;
    TImageList ImageList;

    // ---- Filling --------------------------------------------------------------------------
    // Binds the viewer and lists its layers; with AShowHideAll every listed layer is shown
    // (AShow) or hidden, otherwise each follows its character. The text is extended.
    void HandleCADLayers(TTarnCustomViewer* AViewer, std::string& AVisibility, bool AShowHideAll,
                         bool AShow);
    // The same for the layers used on page Page of a PDF drawing (only with a page source);
    // layers without entities are never listed.
    void HandlePDFLayers(TTarnCustomViewer* AViewer, std::string& AVisibility, bool AShowHideAll,
                         bool AShow);
    // No rows: the panel says that the drawing has no usable layers.
    void Clear();
    TTarnCustomViewer* Viewer() const { return fViewer.data(); }
    void SetViewer(TTarnCustomViewer* Value);
    int ButtonCount() const { return static_cast<int>(fOCGArray.size()); }
    const TOCGArray& OCGArray() const { return fOCGArray; }
    bool Cleared() const { return fCleared; }

    // ---- Whole-panel actions --------------------------------------------------------------
    void ShowClick(bool AShow);
    void FreezeClick(bool AFreeze);
    bool HideEmptyLayers() const { return fHideEmptyLayers; }
    // Taken only with a bound viewer that is not a PDF viewer; a CAD viewer's rows are
    // filled again from the owner's visibility text.
    void SetHideEmptyLayers(bool Value);
    // Runs the layers dialog over the rows; OK takes its text, anything else re-applies the
    // text of before (freezing done in the dialog stays).
    void ShowDialog();
    // A click on a grid cell (display row and column).
    void GridClickCell(int ARow, int ACol);

    // ---- The layer menu: single layers and lists; no events ------------------------------
    void HideLayerCAD(TTarnCustomViewer* AViewer, int ALayer, std::string& AVisibility);
    void HideLayerPDF(TTarnCustomViewer* AViewer, int ALayer, std::string& AVisibility);
    void HideOtherLayersCAD(TTarnCustomViewer* AViewer, int ALayer, std::string& AVisibility);
    void HideOtherLayersPDF(TTarnCustomViewer* AViewer, int ALayer, std::string& AVisibility);
    void HideLayerListCAD(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                          std::string& AVisibility);
    void HideLayerListPDF(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                          std::string& AVisibility);
    void ShowLayerListCAD(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                          std::string& AVisibility);
    void ShowLayerListPDF(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                          std::string& AVisibility);
    void FreezeLayerCAD(TTarnCustomViewer* AViewer, int ALayer, std::string& AFrozen);
    void FreezeOtherLayersCAD(TTarnCustomViewer* AViewer, int ALayer, std::string& AFrozen);
    // The listed layers (by index) are frozen, or thawed; the text is not touched.
    void FreezeLayerListCAD(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                            std::string& AVisibility);
    void ThawLayerListCAD(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers,
                          std::string& AVisibility);

    // ---- Style and the dialog's settings --------------------------------------------------
    void SetComponentStyle(TTMSStyle AStyle) override;
    void SetStyle(TAdvTarnStyle AStyle);
    TTMSStyle ComponentStyle() const { return fStyle; }
    TAdvPanelStyler* PanelStyler() const { return fPanelStyler.data(); }
    void SetPanelStyler(TAdvPanelStyler* Value);
    int Page = 0;
    TColor AppColor = 0;
    std::string INIFile;
    std::string INISection;
    std::string RegKey;
    // Help file and topic of the layers dialog that ShowDialog runs.
    std::string HelpFile;
    int DialogHelpContext = 0;
    TTMSStyle Theme = tsWindows10;
    bool UseINI = true;

    TOnGetLayerVisibilityEvent OnGetLayerVisibility;
    TOnUpdateLayerVisibilityEvent OnUpdateLayerVisibility;
    TOnGetLayerVisibilityEvent OnGetLayerFreeze;
    TOnUpdateLayerVisibilityEvent OnUpdateLayerFreeze;
    TTarnLayerClickEvent OnLayerClick;
    TNotifyEvent OnShowAllClick;
    TNotifyEvent OnShowNoneClick;
    TNotifyEvent OnInvalidateSnapMatrix;
    TNotifyEvent OnCloseClick;
    TNotifyEvent OnHelpClick;

    // Positions the buttons for the panel's width.
    void LayoutButtons();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The system's box: the panel has none of its own.
    void ShowHandlerError(const std::string& message) override;

private:
    bool IsCADViewer(TTarnCustomViewer* viewer) const;
    // A click on a control while the screen cursor is the help cursor asks for help instead.
    bool HelpInstead();
    void AddRow(int data, TColor color, const std::string& name, bool visible, bool frozen, int ocg,
                int layer);
    // Sizes the grid and shows it, or the "no usable layers" panel when there are no rows.
    bool PrepareRows(int count);
    void FinishFill();
    void SizeNameColumn();
    // The "no usable layers" text wraps within the panel's width, as tall as its lines are.
    void LayoutNoLayersText();
    int NameColumn() const { return Grid->ColCount() >= 4 ? 3 : 2; }
    // The display row of a data row; -1 when none.
    int DisplayRowOf(int data) const;
    void SetCurrentRow(int displayRow);
    // Updates every row from a text (after Show All, Hide All and the dialog).
    void UpdateRows(std::string& AVisibility, bool AShowHideAll, bool AShow);
    // Shows or hides a row: the viewer, the bulb and the character.
    void ShowRow(TTarnCustomViewer* viewer, int data, bool show, std::string& text, bool pdf);
    void FreezeRow(TTarnCustomViewer* viewer, int data, bool freeze);
    // Freezes CAD layer ALayer (or, with AOthers, every other layer) and marks it frozen in
    // AFrozen; the rest keep their state.
    void FreezeByLayerCAD(TTarnCustomViewer* AViewer, int ALayer, std::string& AFrozen,
                          bool AOthers);
    // Freezes or thaws the listed CAD layers (by index); the others keep their state.
    void FreezeListedCAD(TTarnCustomViewer* AViewer, const std::vector<int>& ALayers, bool AFreeze);
    // Rows for the layer menu: `visible(entry)` decides every row of the text.
    void ApplyVisibility(TTarnCustomViewer* AViewer, std::string& AVisibility, bool pdf,
                         const std::function<bool(const TOCGArrayEntry&)>& visible);

    QPointer<TTarnCustomViewer> fViewer;
    bool fHideEmptyLayers = true;
    bool fCleared = true;
    TOCGArray fOCGArray;
    TTMSStyle fStyle = tsCustom;
    QPointer<TAdvPanelStyler> fPanelStyler;
};

} // namespace tarn
