#pragma once
// TTarnAdvStyleSet: the takeoff style sets of the style-set file (see StyleStringList.h for
// its lines). It loads and normalises the file, selects styles by index (the one numbering
// shared by sets and styles), builds the style menu, lists, tree and palette of the takeoff
// window, runs the style-set editor and saves the file safely. The takeoff window, its engine
// (through TTarnCustomStyleSet) and the print preview share one instance.

#include "model/CustomStyleSet.h"
#include "model/TarnBaseConst.h"
#include "platform/core/PenStyle.h"
#include "widgets/StyleSetHooks.h"
#include "widgets/StyleStringList.h"
#include "widgets/TarnAdvBasePanelDlgNP.h"

#include <QAction>
#include <QPointer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

class QMenu;

namespace tarn {

class TComboBoxEx;
class TStyleNode;
class TTarnAdvTreeCombo;

using TStyleMenuClick = std::function<void(int StyleIndex, TObject* Sender)>;
// Makes the style-set editor dialog (owned by the caller of the factory's result).
using TStyleSetEditorFactory = std::function<IStyleSetEditor*(QWidget* owner)>;

// The tree node a style-set line makes (`position` is its list position): a set node (the
// name without its brackets, the set index) or a style node (the name from its third
// character, at most 255 UTF-16 units, the fields with their defaults); owned by the caller.
TStyleNode* NewStyleNode(const std::string& line, int position);

class TTarnAdvStyleSet : public TTarnAdvBasePanelDlgNP, public TTarnCustomStyleSet {
public:
    explicit TTarnAdvStyleSet(QWidget* owner = nullptr);
    ~TTarnAdvStyleSet() override;

    TStyleStringList& SetList() { return list_; }
    const TStyleStringList& SetList() const { return list_; }
    std::string StyleFile;

    // The selected style.
    std::string StyleName() const override { return styleName_; }
    TColor LineColor() const override { return selected_.LineColor; }
    TVeskPointStyle PointStyle() const override { return selected_.PointStyle; }
    TPenStyle LineStyle() const override { return selected_.LineStyle; }
    int LineWidth() const override { return selected_.LineWidth; }
    int FillStyle() const override { return selected_.FillStyle; }
    std::string PointText() const override { return selected_.PointText; }
    int StyleIndex() const override { return selected_.StyleIndex; }
    // Selects the first line with that index, or the default line when none has it; a
    // negative index selects nothing.
    void SetStyleIndex(int index) override;
    int SelectedLine() const { return selectedLine_; }

    // The default style; DefaultStyleIndex is its line's list position (1 at first).
    TColor DefaultLineColor() const { return default_.LineColor; }
    TVeskPointStyle DefaultPointStyle() const { return default_.PointStyle; }
    TPenStyle DefaultLineStyle() const { return default_.LineStyle; }
    int DefaultLineWidth() const { return default_.LineWidth; }
    int DefaultFillStyle() const { return default_.FillStyle; }
    const std::string& DefaultPointText() const { return default_.PointText; }
    int DefaultStyleIndex = 1;

    bool ShareStyles = false;
    bool AllowWriting = false;
    int StylePaletteWidth() const { return stylePaletteWidth_; }

    // References, not owned.
    TImageList* Images = nullptr;
    TImageList* StyleImages = nullptr;
    TSelectColorDlg* SelectColorDialog = nullptr;
    QPointer<QAction> ChangeStylesAction;

    TStyleMenuClick OnStyleMenuClick;
    TTarnMessageDialogEvent OnMessage;
    // Makes the editor dialog for Execute; without one, Execute shows nothing and is false.
    TStyleSetEditorFactory EditorFactory;

    // Clears the list, loads StyleFile (or the built-in content when there is none) and
    // normalises it. Raises EFOpenError for a file that cannot be read. Number fields that are
    // not whole numbers take their defaults; OnMessage names their file and lines once.
    bool LoadStyleSets();
    // Saves by the safe save, or, when this user may not write shared styles (or no file is
    // set), reloads the list from the file.
    void SaveStyleSets();
    // Runs the style-set editor; true on OK.
    bool Execute() override;

    void CreateMenu(QMenu* menu);
    void CreatePalette(IStylePalette& palette);
    // One entry per line: the set name without brackets or the style name without its
    // blanks, with the line's index.
    void CreateList(std::vector<std::pair<std::string, int>>& list) const;
    void CreateListEx(TComboBoxEx& combo) const;
    void CreateListTree(TTarnAdvTreeCombo& tree) const;
    // The point text of the first line with that index, up to the next comma.
    std::string GetPointText(int styleIndex) const;
    // The largest index of any line, at least 0.
    int MaxIndex() const override;

    // The editor's Backup and Restore buttons: the backup file is "StyleSets.ini" in
    // "Quorvan/Sirvella XL" under the local application data folder.
    void Backup();
    void Restore();
    static std::string BackupFileName();

protected:
    void InitDialog() override;

private:
    // The index of line `position`: a style's sixth field, a header's set index, each with
    // the position as default.
    int LineIndex(int position) const;
    void LoadSelected(int position);
    void LoadDefault(int position);
    void Report(const std::string& caption, const std::string& text, TMsgDlgType type);
    void Normalise();
    void ReportUnreadableNumbers();

    TStyleStringList list_;
    IStyleSetEditor* editor_ = nullptr;
    std::string styleName_;
    TTarnStyleInfo selected_;
    int selectedLine_ = 0;
    // Its StyleIndex is not read: DefaultStyleIndex names the default line.
    TTarnStyleInfo default_;
    int stylePaletteWidth_ = 0;
    // The last report of unreadable numbers, empty when the file had none.
    std::string reportedUnreadable_;
};

} // namespace tarn
