#pragma once
// TTarnADVStylePalette: the docked panel of the takeoff window that shows the style sets as
// collapsible groups, each style with a preview picture; a click on a style selects it. The
// style set fills it (TTarnAdvStyleSet::CreatePalette). Its grid has four columns: 0 the
// caption (a group's spans columns 0 and 1), 1 the preview, 2 the row kind ("G" group, "S"
// style) and 3 the style index as text; columns 2 and 3 stay hidden.

#include "platform/core/Object.h"
#include "widgets/AdvPanel.h"
#include "widgets/StyleSetHooks.h"

#include <QImage>
#include <QPointer>
#include <functional>

class QTableWidget;

namespace tarn {

using TTarnStyleSelectEvent = std::function<void(int StyleIndex, TObject* Sender)>;

class TTarnADVStylePalette : public TAdvPanel, public IStylePalette, public TObject {
    Q_OBJECT
public:
    explicit TTarnADVStylePalette(QWidget* parent = nullptr);

    // Highlight of the selected row (a TColor: RGB 100, 149, 237).
    static constexpr TColor HighlightColor = 15570276;

    QTableWidget* Grid = nullptr;
    // Row height and column width in pixels (36 and 64 at 96 dpi, scaled).
    int ButtonHeight = 36;
    int ButtonWidth = 64;
    // A plain panel holding the palette, which takes its width too (not owned).
    QPointer<QWidget> HolderPanel;

    TTarnStyleSelectEvent OnStyleSelect;
    TNotifyEvent OnGroupSelect;

    void Clear() override;
    void AddGroup(const std::string& caption) override;
    void AddStyle(const std::string& caption, const TTarnStyleInfo& info) override;
    // Nothing to do at the end of a group.
    void CompleteGroup() override {}
    // Expands the group of the first row.
    void CompleteGroups() override;
    void SetPaletteWidth(int width) override;

    int SelectedStyle() const { return selectedStyle_; }
    // Expands the group of the first style row with that index and selects the row; without
    // one, the last expanded group is expanded again.
    void SetSelectedStyle(int styleIndex);
    int SelectedRow() const { return selectedRow_; }
    int LastExpandedGroup() const { return lastExpandedGroup_; }

    // A click on grid row `row`: nothing on the selected row; a group expands, a style is
    // selected.
    void CellClick(int row);
    // Shows the style rows of group row `groupRow` and hides the other groups' styles.
    void ExpandGroup(int groupRow);

    // Row kind and preview of a grid row.
    bool IsGroupRow(int row) const;
    QImage StylePicture(int row) const;
    // The preview of a style as AddStyle draws it: 24 bits, (column width - 4) x (row height - 4).
    QImage MakeStylePicture(const TTarnStyleInfo& info) const;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void SetCell(int row, int column, const QString& text);
    QString Cell(int row, int column) const;
    void SizeCaptionColumn();

    int selectedStyle_ = 0;
    int selectedRow_ = 0;
    int lastExpandedGroup_ = -1;
    bool firstGroup_ = true;
};

} // namespace tarn
