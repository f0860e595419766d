#pragma once
// TfrmAdvStyleSet: the style-set editor: a tree of the style sets (under the root "Style
// Sets") and their styles, with the fields of the selected style. It edits its own nodes only;
// the list it was built from changes in ReloadList, which the editor dialog's OK runs. It is
// a widget of its own so that the setup dialog can hold it too.
//
// The first set and the first style of the first set are the defaults: they keep their
// caption and place. Style and set indexes are one numbering; a new node takes one above the
// highest index seen in this run, which never goes down.

#include "model/TarnBaseConst.h"
#include "platform/core/Object.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StyleNode.h"
#include "widgets/TMSStyle.h"

#include <QPointer>
#include <QWidget>
#include <string>

class QLabel;
class QStandardItemModel;
class QTreeView;

namespace tarn {

class TImageList;
class TSelectColorDlg;
class TStyleStringList;
class TTarnAdvColorLookup;
class TTarnAdvEdit;
class TTarnAdvFillStyleLookup;
class TTarnAdvGlowButton;
class TTarnAdvGroupBox;
class TTarnAdvStyleComboBox;
class TTarnAdvUpDown;
class TTarnStyleExample;

class TfrmAdvStyleSet : public QWidget, public TObject, public THandlerHost {
    Q_OBJECT
public:
    explicit TfrmAdvStyleSet(QWidget* parent = nullptr);
    ~TfrmAdvStyleSet() override;

    // Not owned.
    TStyleStringList* SetList = nullptr;
    TStyleNode* Root() const { return root_; }
    bool AllowEdit = false;
    bool Changed() const { return changed_; }
    // The highest index seen or given so far; -1 before Initialize.
    int HighestIndex() const { return highest_; }
    std::string INIFile;
    int FillStyleHelpContext = 5830;
    TTMSStyle PanelStyle = tsWindows10;
    TTMSStyle FormStyle = tsWindows10;
    TColor AppColor = 0;
    // Pictures of the point and line styles for the two style combos (not owned).
    void SetImageList(TImageList* images);
    // Pictures of sets (0) and styles (1) for the tree (not owned); standard icons without.
    void SetTreeImages(TImageList* images);
    TSelectColorDlg* SelectColorDialog() const;
    void SetSelectColorDialog(TSelectColorDlg* dialog);
    // Messages (the caption errors) go out through this, as the dialog's message event.
    TTarnMessageDialogEvent OnMessage;

    // Builds the tree from SetList; raises eStyleSetException without one.
    void Initialize();
    // Writes the tree back into SetList.
    void ReloadList();
    // The selected style's index, -1 for a set or nothing.
    int StyleIndex() const;
    // Selects the first set, then the first style with that index, if any.
    void SetStyleIndex(int index);

    TStyleNode* Selected() const;
    void Select(TStyleNode* node);

    QTreeView* tvStyles = nullptr;
    QStandardItemModel* Model = nullptr;
    TTarnAdvGroupBox* pnlTree = nullptr;
    TTarnAdvGroupBox* pnlEdit = nullptr;
    TTarnAdvGroupBox* pnlCaption = nullptr;
    TTarnAdvGroupBox* pnlStyle = nullptr;
    TTarnAdvGlowButton* btnAddGroup = nullptr;
    TTarnAdvGlowButton* btnAddStyle = nullptr;
    TTarnAdvGlowButton* btnDelete = nullptr;
    TTarnAdvGlowButton* btnMoveUp = nullptr;
    TTarnAdvGlowButton* btnMoveDown = nullptr;
    QLabel* lblCaption = nullptr;
    TTarnAdvEdit* edtCaption = nullptr;
    QLabel* lblColor = nullptr;
    TTarnAdvColorLookup* cmbColor = nullptr;
    QLabel* lblPointStyle = nullptr;
    TTarnAdvStyleComboBox* cmbPointStyle = nullptr;
    QLabel* lblLineStyle = nullptr;
    TTarnAdvStyleComboBox* cmbLineStyle = nullptr;
    QLabel* lblWidth = nullptr;
    TTarnAdvEdit* edtWidth = nullptr;
    TTarnAdvUpDown* udWidth = nullptr;
    QLabel* lblFillStyle = nullptr;
    TTarnAdvFillStyleLookup* cmbFillStyle = nullptr;
    QLabel* lblIndex = nullptr;
    TTarnAdvEdit* edtIndex = nullptr;
    QLabel* lblCustomText = nullptr;
    TTarnAdvEdit* edtCustomText = nullptr;
    TTarnStyleExample* Sample = nullptr;

    void btnAddGroupClick();
    void btnAddStyleClick();
    void btnDeleteClick();
    void btnMoveUpClick();
    void btnMoveDownClick();
    // The fill lookup's button: the fill-style dialog over the current pattern.
    void FillButtonClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    // Through OnMessage, as the caption errors; the system's box without it.
    void ShowHandlerError(const std::string& message) override;

private:
    void NodeSelected(TStyleNode* node);
    bool CaptionEditable(const TStyleNode* node) const;
    // Whether a handler may change the node: not while loading it, and with a node selected.
    TStyleNode* EditableNode(bool needAllowEdit) const;
    void CaptionChange();
    void CustomTextChange();
    void CustomTextExit();
    void WidthChange(int width);
    void ColorChange();
    void PointStyleChange();
    void LineStyleChange();
    void FillStyleChange();
    void ShowCustomText(bool show);
    void PaintSample();
    int NextIndex();
    TStyleNode* NewNode(const QString& caption, bool isGroup);
    void MoveTo(TStyleNode* node, int row);
    void SetNodeIcon(TStyleNode* node);
    void MarkChanged() { changed_ = true; }
    void PlaceControls();

    TStyleNode* root_ = nullptr;
    int highest_ = -1;
    bool changed_ = false;
    bool inhibit_ = false;
    bool busy_ = false;
    TImageList* treeImages_ = nullptr;
};

} // namespace tarn
