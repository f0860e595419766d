#pragma once
// TTarnAdvValueListEditor: a two-column grid over name-value lines ("Key=Value"): one row per
// line, the key in column 0, the value in column 1, with an optional title row. Row numbers
// are the grid's: with column titles row 0 is the title row (shown as the header) and row r
// shows line r - 1; without titles row r shows line r. An empty list still shows one data row.

#include "platform/core/Exception.h"

#include <QTableWidget>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace tarn {

class TTarnAdvValueListEditor;

enum TEditStyle : uint8_t { esInplace, esPopup };

// Per-line settings of the grid's cell editor.
struct TTarnAdvItemProp {
    std::string EditMask;
    TEditStyle EditStyle = esInplace;
    int MaxLength = 0;
    bool ReadOnly = false;
    // Shown in the key cell instead of the key.
    std::string KeyDesc;
    void Assign(const TTarnAdvItemProp& source) { *this = source; }
};

// The lines of the grid. Each line has a slot for one item property (made when first asked
// for) that stays with its line through inserts, deletes, exchanges and sorts.
class TTarnAdvValueListStrings {
public:
    explicit TTarnAdvValueListStrings(TTarnAdvValueListEditor* editor = nullptr) : editor_(editor)
    {
    }

    int Count() const { return static_cast<int>(lines_.size()); }
    const std::string& Strings(int index) const
    {
        return lines_.at(static_cast<size_t>(index)).Text;
    }
    // The text before the first "=" and the text after it.
    std::string Names(int index) const;
    std::string ValueFromIndex(int index) const;
    int IndexOfName(const std::string& name) const;

    // Raise "Key may not contain equals sign ("=")" and, with unique keys, "A key with the name
    // of "x" already exists" for a key another line than `except` has; with raise false they
    // answer false instead.
    bool KeyIsValid(const std::string& key, bool raise = true, int except = -1) const;

    int Add(const std::string& line);
    void Insert(int index, const std::string& line);
    // Replaces a line's text; raises only when its key belongs to another line.
    void Put(int index, const std::string& line);
    void Delete(int index);
    void Exchange(int a, int b);
    void Sort();
    void Clear();

    TTarnAdvItemProp* ItemProp(int index) const
    {
        return lines_.at(static_cast<size_t>(index)).Prop.get();
    }
    // The line's item property, made when it has none.
    TTarnAdvItemProp& EnsureItemProp(int index);

    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    std::function<void()> OnChanging;
    std::function<void()> OnChange;

private:
    struct Line {
        std::string Text;
        std::unique_ptr<TTarnAdvItemProp> Prop;
    };
    void Changing();
    void Changed();

    TTarnAdvValueListEditor* editor_;
    std::vector<Line> lines_;
    int updateCount_ = 0;
};

enum TDisplayOption : uint8_t {
    doColumnTitles = 1,
    doAutoColResize = 2,
    doKeyColFixed = 4,
};
using TDisplayOptions = uint8_t;

enum TKeyOption : uint8_t {
    keyEdit = 1,
    keyAdd = 2,
    keyDelete = 4,
    keyUnique = 8,
};
using TKeyOptions = uint8_t;

class TTarnAdvValueListEditor : public QTableWidget {
    Q_OBJECT
public:
    explicit TTarnAdvValueListEditor(QWidget* parent = nullptr);

    TTarnAdvValueListStrings& Strings() { return strings_; }
    const TTarnAdvValueListStrings& Strings() const { return strings_; }
    // Replaces the lines (their item properties are dropped).
    void SetStrings(const std::vector<std::string>& lines);

    const std::vector<std::string>& TitleCaptions() const { return titles_; }
    void SetTitleCaptions(const std::vector<std::string>& titles);

    TDisplayOptions DisplayOptions() const { return displayOptions_; }
    void SetDisplayOptions(TDisplayOptions options);
    TKeyOptions KeyOptions() const { return keyOptions_; }
    void SetKeyOptions(TKeyOptions options);
    // Whether the grid lets the user edit cells (in-place editing).
    bool Editing() const { return editing_; }
    void SetEditing(bool editing);

    // Grid rows, title row included.
    int FixedRows() const { return (displayOptions_ & doColumnTitles) != 0 ? 1 : 0; }
    int RowCount() const { return rowCount() + FixedRows(); }
    // The current grid row and column.
    int Row() const { return currentRow() + FixedRows(); }
    void SetRow(int row);
    int Col() const { return currentColumn(); }
    void SetCol(int col);
    // The text a cell shows (title, key or value; OnGetDisplText may replace it).
    std::string Cells(int col, int row) const;
    std::function<void(int col, int row, std::string& text)> OnGetDisplText;

    bool FindRow(const std::string& key, int& row) const;
    std::string GetValue(const std::string& key) const;
    void SetValue(const std::string& key, const std::string& value);
    std::string GetKey(int row) const;
    void SetKey(int row, const std::string& key);
    // Returns the grid row used.
    int InsertRow(const std::string& key, const std::string& value, bool append);

    // Raise "Key "x" not found" for a key no line has.
    TTarnAdvItemProp& GetItemProp(int index);
    TTarnAdvItemProp& GetItemProp(const std::string& key);
    void PutItemProp(int index, const TTarnAdvItemProp& prop);
    void PutItemProp(const std::string& key, const TTarnAdvItemProp& prop);

    // A user's edit of a cell: true when the grid took the text.
    bool SetEditText(int col, int row, const std::string& text);
    bool CanEditCell(int col, int row) const;

    void Refresh();
    // Set while the widths are being adjusted, and by owners that size the columns themselves.
    bool AdjustingColWidths = false;
    void AdjustColWidths();
    int ClientWidth() const { return viewport()->width(); }
    // After every size change, once the widths are adjusted.
    std::function<void()> OnResized;

    // While an edit update runs the grid does not refresh; it refreshes once the last ends.
    void BeginEditUpdate();
    void EndEditUpdate();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    int LineOfRow(int row) const { return row - FixedRows(); }
    void AdjustRowCount();
    void FillCells();
    void UpdateTitles();

    TTarnAdvValueListStrings strings_{this};
    std::vector<std::string> titles_{"Key", "Value"};
    TDisplayOptions displayOptions_ = doColumnTitles | doAutoColResize | doKeyColFixed;
    TKeyOptions keyOptions_ = 0;
    bool editing_ = true;
    bool filling_ = false;
    int editUpdate_ = 0;
    std::string dupKeySave_;
};

} // namespace tarn
