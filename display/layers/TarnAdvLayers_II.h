#pragma once
// TfrmAdvLayers_II: the modal dialog "Layers" that the layer panel opens. It lists the
// panel's layers in a larger grid; a click on a bulb shows or hides a layer, on a snowflake
// (CAD) freezes or thaws it; the buttons show, hide, freeze or thaw all. Visibility acts on
// the viewer at once and is written into LayersVisible, which the panel takes over after OK
// and replaces by the text of before otherwise; freezing acts on the viewer only and stays
// whatever the dialog ends with.
//
// Grid rows follow OCGArray (CAD rows in table order, PDF rows sorted by name). Columns: CAD
// colour, bulb, snowflake, name; PDF colour, bulb, name. Positions in LayersVisible: CAD
// entry e at e.Layer, PDF entry e at e.Layer + 1 (counted from 1).

#include "display/ImageList.h"
#include "display/TarnCustomViewer.h"
#include "display/layers/TarnLayerGrid.h"
#include "widgets/dlgAdvBasePanelNP.h"

#include <QPointer>
#include <string>

namespace tarn {

class TTarnAdvGlowButton;

class TfrmAdvLayers_II : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TfrmAdvLayers_II(QWidget* parent = nullptr);
    ~TfrmAdvLayers_II() override;

    TTarnLayerGrid* asgLayers;
    TTarnAdvGlowButton* btnShowAll;
    TTarnAdvGlowButton* btnHideAll;
    TTarnAdvGlowButton* btnThawAll;
    TTarnAdvGlowButton* btnFreezeAll;
    TImageList ImageList;

    const TOCGArray& OCGArray() const { return fOCGArray; }
    void SetOCGArray(const TOCGArray& Value) { fOCGArray = Value; }
    std::string LayersVisible;
    // Not owned; forgotten when it is destroyed.
    QPointer<TTarnCustomViewer> Viewer;
    bool IsCAD = false;
    bool HideEmptyLayers = true;
    int Page = 0;

    // A click on a grid cell (display row and column).
    void asgLayersClickCell(int ARow, int ACol);
    // Show All and Hide All; Freeze All and Thaw All (CAD).
    void ShowAll(bool AShow);
    void FreezeAll(bool AFreeze);

    // Ending the dialog closes it (FormClose) once.
    void done(int result) override;

protected:
    void FormShow() override;
    void pnlButtonsResize(TObject* sender) override;
    // Empties the rows (the dialog has ended).
    void FormClose();

private:
    void SizeNameColumn();
    int NameColumn() const { return IsCAD ? 3 : 2; }
    int BulbPosition(const TOCGArrayEntry& e) const { return IsCAD ? e.Layer : e.Layer + 1; }
    const TOCGArrayEntry* EntryAt(int displayRow) const;

    TOCGArray fOCGArray;
    std::string fLongestName;
};

} // namespace tarn
