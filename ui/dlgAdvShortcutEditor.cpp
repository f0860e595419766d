/*
 * Edits shortcuts on a private copy and writes them back on request. LoadShortcuts builds entries_
 * from one source, pairing a text line with the QAction it came from, and ShowEntries sorts
 * entries_ and passes the lines to the grid, so grid and entries_ share one order. btnChangeClick
 * runs the change form for the current row and gives the result to ChangeEntry, which either
 * refuses it with a message or stores it and shows the list again. The source pointers and options
 * must be set before LoadShortcuts, and the actions keep their old shortcuts until ApplyShortcuts
 * runs.
 */
#include "ui/dlgAdvShortcutEditor.h"

#include "platform/shell/ScriptedAnswers.h"
#include "ui/ActionList.h"
#include "ui/TarnAdvValueListEditor.h"
#include "ui/dlgAdvShortcutChange.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QMenu>
#include <algorithm>

namespace tarn {

// One "&" goes and a second one stays, so "Cut && Paste..." becomes "Cut & Paste". Text without
// either mark comes back unchanged.
std::string CleanShortcutCaption(const std::string& caption)
{
    std::string text = caption;
    if (const size_t amp = text.find('&'); amp != std::string::npos)
        text.erase(amp, 1);
    if (const size_t dots = text.find("..."); dots != std::string::npos)
        text.erase(dots);
    return text;
}

TdlgAdvShortcutEditor::TdlgAdvShortcutEditor(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Edit Keyboard Shortcuts");
    BorderStyle = bsSizeable;
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(361, 243);
    PosSaver->DefaultWidth = 369;
    PosSaver->DefaultHeight = 274;
    HelpContext = 1200;
    AlignButtonPanelBottom(44);

    // Change takes over from OK as the default button, which is the one Enter presses in a Qt
    // dialog; leaving OK as default would make Enter finish the whole list.
    btnChange = new TTarnAdvGlowButton("Change", pnlButtons);
    btnChange->resize(btnOK->size());
    btnChange->setDefault(true);
    btnChange->setAutoDefault(true);
    btnOK->setDefault(false);
    btnCancel->setDefault(false);
    connect(btnChange, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnChangeClick(); }); });

    vleShortCut = new TTarnAdvValueListEditor(pnlDlgMain);
    vleShortCut->SetEditing(false);
    vleShortCut->SetTitleCaptions({"Function", "Shortcut"});
    vleShortCut->SetDisplayOptions(doColumnTitles);
    vleShortCut->setSelectionBehavior(QAbstractItemView::SelectRows);
    QPalette selection = vleShortCut->palette();
    selection.setColor(QPalette::Highlight, QColor(204, 232, 255));
    selection.setColor(QPalette::HighlightedText, Qt::black);
    vleShortCut->setPalette(selection);
    // The shortcut column keeps its width; the function column takes the rest.
    vleShortCut->OnResized = [this] {
        // The 2 pixels are kept free beside the columns: a client width of 340 and a shortcut
        // column of 120 give 218. The max stops a very narrow grid from asking for a negative
        // width.
        vleShortCut->setColumnWidth(
            0, std::max(0, vleShortCut->ClientWidth() - vleShortCut->columnWidth(1) - 2));
    };
    SetAlign(vleShortCut, alClient);
    SetBorderWidthOf(pnlDlgMain, 8);

    ChangeForm = new TdlgAdvShortcutChange(this);

    setTabOrder(btnOK, btnCancel);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

TdlgAdvShortcutEditor::~TdlgAdvShortcutEditor() = default;

// An index outside the list throws std::out_of_range; a negative one does too, since the cast
// turns it into a huge number.
TShortCut TdlgAdvShortcutEditor::EntryShortCut(int index) const
{
    return entries_.at(static_cast<size_t>(index)).Object->ShortCut;
}

// The line is display text, sort key and the store of the function's name in one, which is why
// FunctionOf can cut the name out again at the "=". The action goes into one of the two pointers
// and the other stays null; ApplyShortcuts relies on that.
void TdlgAdvShortcutEditor::AddEntry(const std::string& function, TShortCut shortCut,
                                     QAction* action, bool isMenuItem)
{
    Entry entry;
    entry.Line = function + "=" + ShortCutToText(shortCut);
    entry.Object = std::make_unique<TTempShortCut>();
    entry.Object->ShortCut = shortCut;
    (isMenuItem ? entry.Object->MenuItem : entry.Object->Action) = action;
    entries_.push_back(std::move(entry));
}

// Goes depth first and carries the path along in prefix, so an item PDF in a sub-menu Export is
// listed as "Export->PDF". An item that opens a sub-menu gets no entry itself, and without Recurse
// its whole sub-menu is left out.
void TdlgAdvShortcutEditor::WalkMenu(const QMenu& menu, const std::string& prefix)
{
    for (QAction* item : menu.actions()) {
        if (item->isSeparator() || item->text() == "-" || !item->isVisible())
            continue;
        const std::string caption = CleanShortcutCaption(item->text().toStdString());
        if (item->menu() != nullptr) {
            if (Recurse)
                WalkMenu(*item->menu(), prefix + caption + "->");
            continue;
        }
        AddEntry(prefix + caption, ActionShortCut(*item), item, true);
    }
}

// Starts from an empty list, so changes not yet applied are dropped. An action list that is set
// wins even when it yields no entries; with no source at all the grid is shown empty.
void TdlgAdvShortcutEditor::LoadShortcuts()
{
    entries_.clear();
    if (!ActionList.isNull()) {
        for (QAction* action : ActionList->Actions()) {
            // ShowNotVisible lets hidden actions in, but a tag of 1000 or more keeps an action out
            // either way.
            if ((!action->isVisible() && !ShowNotVisible) || ActionTag(*action) >= 1000)
                continue;
            std::string function = action->text().toStdString();
            if (UseCategory)
                function = ActionCategory(*action).toStdString() + ": " + function;
            // Cleaning runs on the joined text: category "Edit" and action "&Copy..." give "Edit:
            // Copy".
            AddEntry(CleanShortcutCaption(function), ActionShortCut(*action), action, false);
        }
    } else if (!ShortcutMenu.isNull()) {
        WalkMenu(*ShortcutMenu, "");
    } else if (!ShortcutItem.isNull() && ShortcutItem->menu() != nullptr) {
        WalkMenu(*ShortcutItem->menu(), "");
    }
    ShowEntries();
}

// Sorted as a sorted string list compares its lines: without regard to case.
void TdlgAdvShortcutEditor::ShowEntries()
{
    // Entries move here, so an index taken before this call may mean another entry afterwards. The
    // whole line is compared, so the shortcut's text decides between equal functions, and lines
    // that differ just in case keep their order.
    std::stable_sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
        return QString::fromStdString(a.Line).compare(QString::fromStdString(b.Line),
                                                      Qt::CaseInsensitive) < 0;
    });
    std::vector<std::string> lines;
    lines.reserve(entries_.size());
    for (const Entry& entry : entries_)
        lines.push_back(entry.Line);
    vleShortCut->SetStrings(lines);
    vleShortCut->selectRow(vleShortCut->currentRow());
}

std::string TdlgAdvShortcutEditor::FunctionOf(int index) const
{
    const std::string& line = entries_.at(static_cast<size_t>(index)).Line;
    return line.substr(0, line.find('='));
}

// The grid always shows a data row, also over an empty list: a row without an entry does
// nothing.
void TdlgAdvShortcutEditor::btnChangeClick()
{
    const int row = vleShortCut->Row();
    if (row <= 0)
        return;
    // Grid row 0 holds the column titles, so row 3 is entries_[2].
    const int index = row - 1;
    if (index >= EntryCount())
        return;
    CentreWindow(*ChangeForm, this);
    // The same form serves every change, so the value, caption and style are set anew before it
    // runs; otherwise it would still show the previous entry.
    ChangeForm->SetShortcut(EntryShortCut(index));
    ChangeForm->SetDialogCaption("\"" + FunctionOf(index) + "\"");
    ChangeForm->SetStyle(Theme());
    ChangeForm->SetINIFile(INIFile());
    const int result = ExecModal(*ChangeForm);
    if (result == mrOk)
        ChangeEntry(index, ChangeForm->Shortcut());
}

void TdlgAdvShortcutEditor::ChangeEntry(int index, TShortCut value)
{
    const std::string text = ShortCutToText(value);
    // Keeping the entry's own shortcut, even a reserved one, and clearing it are always allowed.
    const bool checked = value != 0 && value != EntryShortCut(index);
    // An entry's unchanged value skips both checks, so two entries loaded with the same shortcut
    // can each be confirmed as they are.
    if (checked)
        for (int i = 0; i < EntryCount(); ++i)
            if (i != index && EntryShortCut(i) == value) {
                DoMessage("Change Shortcut",
                          text + " is already used, please select another shortcut", mtWarning,
                          TMsgDlgButtons{mbOK}, 0, mbOK);
                return;
            }
    // ShortCutArraySize is a public field, so it is limited to the array's 256 places: -1 checks
    // none and 300 checks 256.
    const int reserved = std::clamp(ShortCutArraySize, 0, static_cast<int>(UsedShortCuts.size()));
    for (int i = 0; checked && i < reserved; ++i)
        if (UsedShortCuts[static_cast<size_t>(i)] == value) {
            DoMessage("Change Shortcut",
                      text + " is reserved for another use, please select a different shortcut",
                      mtWarning, TMsgDlgButtons{mbOK}, 0, mbOK);
            return;
        }
    Entry& entry = entries_.at(static_cast<size_t>(index));
    entry.Object->ShortCut = value;
    // The name is read from the old line before the new one replaces it. A cleared shortcut leaves
    // a single blank after the "=", as in "Save= ".
    entry.Line = FunctionOf(index) + "=" + (value == 0 ? std::string(" ") : text);
    ShowEntries();
}

void TdlgAdvShortcutEditor::ApplyShortcuts()
{
    for (const Entry& entry : entries_) {
        // QPointer turns null when its action is destroyed, so an entry whose action has gone
        // since loading is skipped. The others are written even if their shortcut did not change.
        QAction* target = !entry.Object->Action.isNull() ? entry.Object->Action.data()
                                                         : entry.Object->MenuItem.data();
        if (target != nullptr)
            SetActionShortCut(*target, entry.Object->ShortCut);
    }
}

void TdlgAdvShortcutEditor::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // The panel is aligned in the constructor before btnChange is made, so a resize can arrive
    // while the pointer is still null.
    if (btnChange != nullptr)
        btnChange->move(8, btnOK->y());
}

} // namespace tarn
