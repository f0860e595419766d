/*
 * Keeps an ordered list of "Key=Value" lines and mirrors it in a two-column table, with the list
 * as the master copy. A change to the list calls OnChanging before and OnChange after, and the
 * latter leads to Refresh, which fits the row count and rewrites the cells. A user's edit travels
 * the other way, from itemChanged through SetEditText into the list, and a rejected text is
 * overwritten from the list. The filling_ flag separates the two directions, while update counters
 * merge several changes into one refresh. Callers use grid rows, which LineOfRow turns into line
 * indexes.
 */
#include "ui/TarnAdvValueListEditor.h"

#include "widgets/HandlerGuard.h"

#include <QHeaderView>
#include <QScrollBar>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kValueListColWidth = 150;
constexpr int kValueListRowHeight = 18;

std::string ValueListNameOf(const std::string& line)
{
    // Only the first "=" splits a line: "a=b=c" has the name "a" and the value "b=c". A line
    // without one is all name.
    const size_t eq = line.find('=');
    return eq == std::string::npos ? line : line.substr(0, eq);
}

std::string ValueListValueOf(const std::string& line)
{
    const size_t eq = line.find('=');
    return eq == std::string::npos ? std::string() : line.substr(eq + 1);
}

std::string ValueListFormat(const char* pattern, const std::string& value)
{
    std::string text = pattern;
    // The pattern must contain "%s", as replace throws when find comes back empty-handed. The
    // inserted value is not searched again, so a key that itself contains "%s" is shown as it is.
    text.replace(text.find("%s"), 2, value);
    return text;
}

} // namespace

// ---- lines ----

std::string TTarnAdvValueListStrings::Names(int index) const
{
    return ValueListNameOf(Strings(index));
}

std::string TTarnAdvValueListStrings::ValueFromIndex(int index) const
{
    return ValueListValueOf(Strings(index));
}

int TTarnAdvValueListStrings::IndexOfName(const std::string& name) const
{
    // The comparison is exact, case included, and the first of several equal names wins.
    for (int i = 0; i < Count(); ++i)
        if (Names(i) == name)
            return i;
    return -1;
}

bool TTarnAdvValueListStrings::KeyIsValid(const std::string& key, bool raise, int except) const
{
    // This rule holds whatever the key options are, since a key with "=" would be split at the
    // wrong place when read back.
    if (key.find('=') != std::string::npos) {
        if (raise)
            throw Exception("Key may not contain equals sign (\"=\")");
        return false;
    }
    if (editor_ != nullptr && (editor_->KeyOptions() & keyUnique) != 0) {
        const int found = IndexOfName(key);
        // The default except of -1 matches no line, so Insert is checked against the whole list,
        // while Put passes its own index to let a line keep its key.
        if (found >= 0 && found != except) {
            if (raise)
                throw Exception(
                    ValueListFormat("A key with the name of \"%s\" already exists", key));
            return false;
        }
    }
    return true;
}

void TTarnAdvValueListStrings::Changing()
{
    // Silent inside an update, so a batch brings no OnChanging, only the one OnChange at its end.
    if (updateCount_ == 0 && OnChanging)
        OnChanging();
}

void TTarnAdvValueListStrings::Changed()
{
    if (updateCount_ == 0 && OnChange)
        OnChange();
}

void TTarnAdvValueListStrings::EndUpdate()
{
    // Only the outermost end reports, and it does so whether or not a line changed. An end without
    // a matching begin is ignored, which keeps the counter from going negative.
    if (updateCount_ > 0 && --updateCount_ == 0)
        Changed();
}

int TTarnAdvValueListStrings::Add(const std::string& line)
{
    Insert(Count(), line);
    return Count() - 1;
}

void TTarnAdvValueListStrings::Insert(int index, const std::string& line)
{
    // Checked before Changing, so a refused key leaves both the list and an open cell editor
    // alone. The name ends before the first "=", so only the uniqueness rule can raise here.
    KeyIsValid(ValueListNameOf(line));
    Changing();
    // An index outside the list is pulled to its nearest end. The new line starts without an item
    // property.
    lines_.insert(lines_.begin() + std::clamp(index, 0, Count()), Line{line, nullptr});
    Changed();
}

void TTarnAdvValueListStrings::Put(int index, const std::string& line)
{
    KeyIsValid(ValueListNameOf(line), true, index);
    Changing();
    // Only the text is replaced; the line keeps its item property. An index outside the list
    // throws.
    lines_.at(static_cast<size_t>(index)).Text = line;
    Changed();
}

void TTarnAdvValueListStrings::Delete(int index)
{
    Changing();
    // The index must name an existing line, as erase does no checking of its own.
    lines_.erase(lines_.begin() + index);
    Changed();
}

void TTarnAdvValueListStrings::Exchange(int a, int b)
{
    Changing();
    // Whole lines are swapped, so each item property moves with its text.
    std::swap(lines_.at(static_cast<size_t>(a)), lines_.at(static_cast<size_t>(b)));
    Changed();
}

// By the whole line's text, as a sorted string list compares.
void TTarnAdvValueListStrings::Sort()
{
    Changing();
    // Case is ignored, and the stable sort leaves lines such as "A=1" and "a=1" in their present
    // order. The "=" takes part in the comparison: "a b=1" comes before "a=1" because a space
    // sorts before "=".
    std::stable_sort(lines_.begin(), lines_.end(), [](const Line& x, const Line& y) {
        return QString::fromStdString(x.Text).compare(QString::fromStdString(y.Text),
                                                      Qt::CaseInsensitive) < 0;
    });
    Changed();
}

void TTarnAdvValueListStrings::Clear()
{
    Changing();
    lines_.clear();
    Changed();
}

TTarnAdvItemProp& TTarnAdvValueListStrings::EnsureItemProp(int index)
{
    // The property lives on the heap, so the returned reference survives inserts and sorts and
    // ends with its line. Making one notifies nobody.
    Line& line = lines_.at(static_cast<size_t>(index));
    if (!line.Prop)
        line.Prop = std::make_unique<TTarnAdvItemProp>();
    return *line.Prop;
}

// ---- grid ----

TTarnAdvValueListEditor::TTarnAdvValueListEditor(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(kValueListRowHeight);
    verticalHeader()->setMinimumSectionSize(kValueListRowHeight);
    horizontalHeader()->setDefaultSectionSize(kValueListColWidth);
    horizontalHeader()->setHighlightSections(false);
    setColumnWidth(0, kValueListColWidth);
    setColumnWidth(1, kValueListColWidth);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setShowGrid(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    resize(306, 300);
    // An open cell editor is closed before the lines shift under it. SetEditText stores its text
    // inside an update, so a user's own edit does not come through here.
    strings_.OnChanging = [this] {
        if (state() == QAbstractItemView::EditingState)
            closePersistentEditor(currentItem());
    };
    strings_.OnChange = [this] { Refresh(); };
    connect(this, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* item) {
        // Writing cells from code raises itemChanged too; without this test each refresh would be
        // taken for a series of user edits.
        if (filling_)
            return;
        // A value that cannot be stored is reported and the grid shows the list again.
        bool stored = false;
        if (!RunHandler([&] {
                const int row = item->row() + FixedRows();
                stored = SetEditText(item->column(), row, item->text().toStdString());
            }) ||
            !stored)
            FillCells();
    });
    UpdateTitles();
    // Creates the first data row, which the next call needs to have a cell to make current. The
    // value column is chosen because keys cannot be edited under the initial options.
    Refresh();
    setCurrentCell(0, 1);
}

void TTarnAdvValueListEditor::SetStrings(const std::vector<std::string>& lines)
{
    // One update around the whole exchange: five new lines cause a single refresh, not one for the
    // clearing and one for each line.
    strings_.BeginUpdate();
    strings_.Clear();
    for (const std::string& line : lines)
        strings_.Add(line);
    strings_.EndUpdate();
}

void TTarnAdvValueListEditor::SetTitleCaptions(const std::vector<std::string>& titles)
{
    titles_ = titles;
    UpdateTitles();
    Refresh();
}

void TTarnAdvValueListEditor::UpdateTitles()
{
    const bool show = (displayOptions_ & doColumnTitles) != 0;
    horizontalHeader()->setVisible(show);
    QStringList labels;
    // A missing caption becomes blank, and captions after the second are not shown.
    for (int col = 0; col < 2; ++col)
        labels << QString::fromStdString(col < static_cast<int>(titles_.size()) ? titles_[col]
                                                                                : "");
    setHorizontalHeaderLabels(labels);
}

void TTarnAdvValueListEditor::SetDisplayOptions(TDisplayOptions options)
{
    // Stored first because FixedRows, and with it every row number used by Refresh, depends on the
    // options.
    displayOptions_ = options;
    UpdateTitles();
    AdjustColWidths();
    Refresh();
}

void TTarnAdvValueListEditor::SetKeyOptions(TKeyOptions options)
{
    // Keeps the rule that keyAdd never stands without keyEdit. The change decides which one gives
    // way: from 0, asking for keyAdd (2) gives 3, but from keyEdit (1) the same request counts as
    // switching keyEdit off and gives 0.
    if ((keyOptions_ & keyEdit) != 0 && (options & keyEdit) == 0)
        options &= static_cast<TKeyOptions>(~keyAdd);
    if ((keyOptions_ & keyAdd) == 0 && (options & keyAdd) != 0)
        options |= keyEdit;
    keyOptions_ = options;
    // The current cell must not stay in a column that can no longer be edited.
    if ((keyOptions_ & keyEdit) == 0 && Col() == 0)
        SetCol(1);
}

void TTarnAdvValueListEditor::SetEditing(bool editing)
{
    editing_ = editing;
    FillCells();
}

void TTarnAdvValueListEditor::SetRow(int row)
{
    // The table holds at least one row after any refresh, so the upper bound does not fall below
    // 0. With no current column, column 0 is used.
    setCurrentCell(std::clamp(row - FixedRows(), 0, rowCount() - 1), std::max(0, Col()));
}

void TTarnAdvValueListEditor::SetCol(int col)
{
    setCurrentCell(std::max(0, currentRow()), std::clamp(col, 0, 1));
}

std::string TTarnAdvValueListEditor::Cells(int col, int row) const
{
    std::string text;
    if (row < FixedRows()) {
        if (col >= 0 && col < static_cast<int>(titles_.size()))
            text = titles_[static_cast<size_t>(col)];
    } else {
        const int line = LineOfRow(row);
        if (line >= 0 && line < strings_.Count())
            text = col == 0 ? strings_.Names(line) : strings_.ValueFromIndex(line);
    }
    // The hook comes last and sees titles and blank rows as well. GetKey and GetValue read through
    // here, so they return the replaced text, not the stored one. An item's KeyDesc is not applied
    // here but in FillCells.
    if (OnGetDisplText)
        OnGetDisplText(col, row, text);
    return text;
}

bool TTarnAdvValueListEditor::FindRow(const std::string& key, int& row) const
{
    const int line = strings_.IndexOfName(key);
    if (line < 0)
        return false;
    row = line + FixedRows();
    return true;
}

std::string TTarnAdvValueListEditor::GetValue(const std::string& key) const
{
    int row = 0;
    // A missing key and an empty value look the same here; FindRow tells them apart.
    return FindRow(key, row) ? Cells(1, row) : std::string();
}

void TTarnAdvValueListEditor::SetValue(const std::string& key, const std::string& value)
{
    int row = 0;
    // An existing line keeps its place and item property. An empty value leaves a "key=" line and
    // does not remove it.
    if (FindRow(key, row))
        strings_.Put(LineOfRow(row), key + "=" + value);
    else
        strings_.Add(key + "=" + value);
}

std::string TTarnAdvValueListEditor::GetKey(int row) const
{
    return Cells(0, row);
}

void TTarnAdvValueListEditor::SetKey(int row, const std::string& key)
{
    const int line = LineOfRow(row);
    // The value is taken from the list, not from the displayed text. A row beyond the list, such
    // as the blank one of an empty list, adds a new line.
    if (line >= 0 && line < strings_.Count())
        strings_.Put(line, key + "=" + strings_.ValueFromIndex(line));
    else
        strings_.Add(key + "=");
}

int TTarnAdvValueListEditor::InsertRow(const std::string& key, const std::string& value,
                                       bool append)
{
    const int current = LineOfRow(Row());
    const std::string line = key + "=" + value;
    if (current >= 0 && current < strings_.Count() && strings_.Names(current).empty() &&
        strings_.ValueFromIndex(current).empty()) {
        strings_.Put(current, line);
        return Row();
    }
    int used = 0;
    strings_.BeginUpdate();
    try {
        if (append || current < 0 || current >= strings_.Count()) {
            used = strings_.Add(line);
        } else {
            strings_.Insert(current, line);
            used = current;
        }
    } catch (...) {
        // A refused key must still close the update; a counter left above zero would silence all
        // later notifications.
        strings_.EndUpdate();
        throw;
    }
    strings_.EndUpdate();
    return used + FixedRows();
}

TTarnAdvItemProp& TTarnAdvValueListEditor::GetItemProp(int index)
{
    // The index counts lines, not grid rows. Changes made through the reference show only after
    // the next fill, whereas PutItemProp fills the cells at once.
    return strings_.EnsureItemProp(index);
}

TTarnAdvItemProp& TTarnAdvValueListEditor::GetItemProp(const std::string& key)
{
    const int index = strings_.IndexOfName(key);
    if (index < 0)
        throw Exception(ValueListFormat("Key \"%s\" not found", key));
    return strings_.EnsureItemProp(index);
}

void TTarnAdvValueListEditor::PutItemProp(int index, const TTarnAdvItemProp& prop)
{
    strings_.EnsureItemProp(index).Assign(prop);
    // KeyDesc changes the key cell's text and ReadOnly the edit flags, so the cells are written
    // again.
    FillCells();
}

void TTarnAdvValueListEditor::PutItemProp(const std::string& key, const TTarnAdvItemProp& prop)
{
    GetItemProp(key).Assign(prop);
    FillCells();
}

bool TTarnAdvValueListEditor::CanEditCell(int col, int row) const
{
    if (!editing_ || row < FixedRows())
        return false;
    if (col == 0 && (keyOptions_ & keyEdit) == 0)
        return false;
    const int line = LineOfRow(row);
    // A row past the list is the blank row of an empty list. It has no property to consult and
    // stays editable, so that a first line can be typed.
    if (line < strings_.Count()) {
        const TTarnAdvItemProp* prop = strings_.ItemProp(line);
        if (prop != nullptr && prop->ReadOnly)
            return false;
    }
    return true;
}

bool TTarnAdvValueListEditor::SetEditText(int col, int row, const std::string& text)
{
    if (!CanEditCell(col, row))
        return false;
    int line = LineOfRow(row);
    // Text typed into the blank row of an empty list first needs a line to hold it; leaving the
    // row empty creates none. The update around Add suppresses OnChanging, which would close the
    // editor in use.
    if (line >= strings_.Count()) {
        if (text.empty())
            return true;
        strings_.BeginUpdate();
        strings_.Add("");
        strings_.EndUpdate();
        line = strings_.Count() - 1;
    }
    // Compared with the displayed text, so confirming a cell whose text OnGetDisplText replaced
    // does not write that replacement into the list.
    if (text == Cells(col, row))
        return true;
    std::string key = strings_.Names(line);
    std::string value = strings_.ValueFromIndex(line);
    if (col == 0) {
        // An equals sign raises at once and cannot be forced by repeating it, unlike a duplicate
        // key.
        if (text.find('=') != std::string::npos)
            strings_.KeyIsValid(text);
        // The first try at a duplicate is remembered and refused, and the caller restores the
        // cell. Entering the same text again matches dupKeySave_ and passes; a different duplicate
        // starts over.
        if (!strings_.KeyIsValid(text, false, line) && dupKeySave_ != text) {
            dupKeySave_ = text;
            return false;
        }
        dupKeySave_.clear();
        key = text;
    } else {
        value = text;
    }
    // A duplicate entered twice is taken as typed; the check is not repeated.
    strings_.BeginUpdate();
    const TKeyOptions saved = keyOptions_;
    // Put checks uniqueness through KeyOptions, so the flag is lifted for this one call. This also
    // lets the value be edited on a line whose duplicate key was accepted earlier.
    keyOptions_ &= static_cast<TKeyOptions>(~keyUnique);
    try {
        strings_.Put(line, key + "=" + value);
    } catch (...) {
        keyOptions_ = saved;
        strings_.EndUpdate();
        throw;
    }
    // Restored before the update ends, because OnChange runs then and should see the real options.
    keyOptions_ = saved;
    strings_.EndUpdate();
    return true;
}

void TTarnAdvValueListEditor::BeginEditUpdate()
{
    ++editUpdate_;
}

void TTarnAdvValueListEditor::EndEditUpdate()
{
    if (editUpdate_ > 0 && --editUpdate_ == 0)
        Refresh();
}

void TTarnAdvValueListEditor::Refresh()
{
    // This counter holds back only the grid. The list still reports its changes, and direct calls
    // of FillCells still write the cells.
    if (editUpdate_ > 0)
        return;
    // The row count comes first, as FillCells walks the rows the table has by then.
    AdjustRowCount();
    FillCells();
    viewport()->update();
}

void TTarnAdvValueListEditor::AdjustRowCount()
{
    const int dataRows = std::max(1, strings_.Count());
    // Read before the rows are cut, since Qt may move the current cell when its row goes. If five
    // lines shrink to three while table row 4 is current, table row 2, the last one, becomes
    // current.
    const int previous = currentRow();
    filling_ = true;
    setRowCount(dataRows);
    filling_ = false;
    if (previous >= dataRows || previous < 0)
        setCurrentCell(dataRows - 1, std::max(0, currentColumn()));
}

void TTarnAdvValueListEditor::FillCells()
{
    filling_ = true;
    for (int r = 0; r < rowCount(); ++r) {
        const int row = r + FixedRows();
        const int line = LineOfRow(row);
        for (int col = 0; col < 2; ++col) {
            QTableWidgetItem* cell = item(r, col);
            if (cell == nullptr) {
                cell = new QTableWidgetItem;
                setItem(r, col, cell);
            }
            std::string text = Cells(col, row);
            const TTarnAdvItemProp* prop =
                line < strings_.Count() ? strings_.ItemProp(line) : nullptr;
            // The description wins over both the key and the text from OnGetDisplText, but only on
            // screen; the list keeps the key.
            if (col == 0 && prop != nullptr && !prop->KeyDesc.empty())
                text = prop->KeyDesc;
            cell->setText(QString::fromStdString(text));
            Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
            if (CanEditCell(col, row))
                flags |= Qt::ItemIsEditable;
            cell->setFlags(flags);
        }
    }
    filling_ = false;
}

void TTarnAdvValueListEditor::AdjustColWidths()
{
    // A hidden grid is skipped because its width may not be final; showEvent catches up. The flag
    // also stops re-entry, as a new column width can change the scroll bars and so resize the
    // viewport.
    if ((displayOptions_ & doAutoColResize) == 0 || AdjustingColWidths || !isVisible())
        return;
    const int client = ClientWidth();
    if (client == columnWidth(0) + columnWidth(1) + 2)
        return;
    AdjustingColWidths = true;
    // Two pixels stay free in both modes. With a fixed key column of 150 and a client width of 306
    // the value column gets 154; in the even split a width of 301 gives 149 and 150, the odd pixel
    // going to the values.
    if ((displayOptions_ & doKeyColFixed) != 0) {
        setColumnWidth(1, std::max(0, client - columnWidth(0) - 2));
    } else {
        const int half = (client - 2) / 2;
        setColumnWidth(0, half);
        setColumnWidth(1, half + (client - 2) % 2);
    }
    AdjustingColWidths = false;
}

void TTarnAdvValueListEditor::resizeEvent(QResizeEvent* event)
{
    QTableWidget::resizeEvent(event);
    AdjustColWidths();
    // Called even when the widths were left alone, so an owner that sizes the columns itself still
    // hears of the change.
    if (OnResized)
        RunHandler(OnResized);
}

void TTarnAdvValueListEditor::showEvent(QShowEvent* event)
{
    QTableWidget::showEvent(event);
    // Makes up for resizes that were skipped while the grid was hidden.
    AdjustColWidths();
}

} // namespace tarn
