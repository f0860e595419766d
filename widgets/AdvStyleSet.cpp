/*
 * Keeps the style sets as text lines in list_, where a header line opens a set and the style lines
 * after it belong to that set. Loading fills and repairs the list; the menu, palette, list, combo
 * and tree builders walk it in order and parse the lines afresh. Two kinds of number must be kept
 * apart: a line's position in list_, held in selectedLine_ and DefaultStyleIndex, and the style
 * index stored in the line, which menu entries and the editor pass to SetStyleIndex. Execute lends
 * the list to an editor and saves it when styles have changed.
 */
#include "widgets/AdvStyleSet.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "platform/folders/SpecialFolders.h"
#include "widgets/ComboBoxEx.h"
#include "widgets/HandlerGuard.h"
#include "widgets/StyleNode.h"
#include "widgets/TarnAdvTreeCombo.h"
#include "widgets/UiExceptions.h"
#include "widgets/dlgAdvBaseNP.h"

#include <QApplication>
#include <QFontMetrics>
#include <QMenu>
#include <filesystem>
#include <set>

namespace tarn {

namespace {

// Marks the blank entry that CreateMenu adds when there is no ChangeStylesAction, so that the next
// rebuild does not take it for a foreign last command and carry it along.
constexpr const char* kStyleMenuItemProperty = "tarnStyleSetItem";

int StyleFieldInt(const std::string& line, int field, int def)
{
    return StrToIntDef(StyleField(line, field), def);
}

// Ordinals outside the enumerations read as their first value.
TVeskPointStyle ToPointStyle(int value)
{
    return value >= veskpsCross && value <= veskpsCustom ? static_cast<TVeskPointStyle>(value)
                                                         : veskpsCross;
}

TPenStyle ToPenStyle(int value)
{
    return value >= psSolid && value <= psAlternate ? static_cast<TPenStyle>(value) : psSolid;
}

// The fields of a style line with the defaults of the file's table; the index defaults to the
// line's list position. A field that is missing or not a whole number takes its default. The
// seventh field is never read.
TTarnStyleInfo ReadStyleFields(const std::string& line, int position)
{
    // NextCommaToken takes its token off the front of source, so the order of these statements is
    // the order of the fields. "  Default=0,0,0,1,2,1" gives width 1, fill style 2, index 1 and an
    // empty point text.
    std::string source = StyleValuePart(line);
    const auto number = [&source](int def) { return StrToIntDef(NextCommaToken(source), def); };
    TTarnStyleInfo fields;
    fields.LineColor = number(0);
    fields.PointStyle = ToPointStyle(number(0));
    fields.LineStyle = ToPenStyle(number(0));
    fields.LineWidth = number(1);
    fields.FillStyle = number(4);
    fields.StyleIndex = number(position);
    // Steps over the seventh field; without this call PointText would receive it instead of the
    // eighth.
    NextCommaToken(source);
    fields.PointText = NextCommaToken(source);
    return fields;
}

// The number fields of the file's lines that hold something other than a whole number, as
// "line 5: '2.5'" (lines counted from 1): a style's first six fields, a set header's index.
std::vector<std::string> UnreadableNumbers(const std::vector<std::string>& lines)
{
    std::vector<std::string> found;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const int fields = IsStyleLine(line) ? 6 : IsSetHeader(line) ? 1 : 0;
        std::string source = StyleValuePart(line);
        for (int f = 0; f < fields; ++f) {
            const std::string text = NextCommaToken(source);
            int value = 0;
            // An empty field takes its default without being reported.
            if (!text.empty() && !TryStrToInt(text, value))
                found.push_back("line " + std::to_string(i + 1) + ": '" + text + "'");
        }
    }
    return found;
}

// "[Walls]" -> "Walls"; a name of one character gives "".
std::string WithoutFirstAndLast(const std::string& name)
{
    return name.size() >= 2 ? name.substr(1, name.size() - 2) : std::string();
}

} // namespace

TTarnAdvStyleSet::TTarnAdvStyleSet(QWidget* owner) : TTarnAdvBasePanelDlgNP(owner)
{
    Caption = "Style Sets";
    HelpContext = 3050;
    SetINISection("Style Set Dialog");
}

TTarnAdvStyleSet::~TTarnAdvStyleSet()
{
    list_.Clear();
}

// The index is the sixth field of a style and the first of a header, counted from 0 in StyleField.
// If it is missing or unreadable the position stands in for it, as in ReadStyleFields. The
// position itself is not checked, so callers must pass one inside the list.
int TTarnAdvStyleSet::LineIndex(int position) const
{
    const std::string& line = list_.Lines[static_cast<size_t>(position)];
    return StyleFieldInt(line, IsStyleLine(line) ? 5 : 0, position);
}

void TTarnAdvStyleSet::LoadSelected(int position)
{
    // A position outside the list leaves the former selection as it was.
    if (position < 0 || position >= list_.Count())
        return;
    const std::string& line = list_.Lines[static_cast<size_t>(position)];
    styleName_ = StyleNamePart(line);
    selected_ = ReadStyleFields(line, position);
}

void TTarnAdvStyleSet::LoadDefault(int position)
{
    if (position < 0 || position >= list_.Count())
        return;
    default_ = ReadStyleFields(list_.Lines[static_cast<size_t>(position)], position);
}

void TTarnAdvStyleSet::SetStyleIndex(int index)
{
    if (index < 0)
        return;
    // DefaultStyleIndex is a line position despite its name, so it can be assigned directly when
    // no line carries the wanted index. The first line that matches wins.
    selectedLine_ = DefaultStyleIndex;
    for (int i = 0; i < list_.Count(); ++i)
        if (LineIndex(i) == index) {
            selectedLine_ = i;
            break;
        }
    LoadSelected(selectedLine_);
}

bool TTarnAdvStyleSet::LoadStyleSets()
{
    list_.Clear();
    std::error_code ec;
    // The error code overload does not throw; a path that cannot be examined counts as absent, and
    // the two built-in lines are used.
    if (StyleFile.empty() || !std::filesystem::exists(StyleFile, ec)) {
        list_.Add("[Default]=0");
        list_.Add("  Default=0,0,0,1,2,1");
        return true;
    }
    list_.LoadFromFile(StyleFile);
    // Must come before Normalise, which drops lines and so would shift the reported line numbers,
    // and which also replaces unreadable index fields.
    ReportUnreadableNumbers();
    Normalise();
    return true;
}

// One hand edit of the shared file must not stop the program: the fields take their defaults,
// and the estimator is told which file and lines once, not at every reload of the same file.
void TTarnAdvStyleSet::ReportUnreadableNumbers()
{
    const std::vector<std::string> found = UnreadableNumbers(list_.Lines);
    std::string text;
    if (!found.empty()) {
        text = "The style file " + StyleFile +
               " holds values that are not whole numbers; their defaults are used:";
        for (const std::string& place : found)
            text += "\n" + place;
    }
    // A file without bad numbers gives an empty text, which is remembered as well, so the same
    // trouble is reported again if it returns after a good load.
    if (text == reportedUnreadable_)
        return;
    reportedUnreadable_ = text;
    if (!text.empty())
        Report("Style Sets", text, mtWarning);
}

// Drops lines that are neither headers nor styles, then gives every style from the third
// line on whose index reads 0 a new number above the highest index of those style lines.
// A new number never repeats an index in use on any line, headers and the first two lines
// included: the number a file's other lines leave free is kept, a taken one is skipped.
void TTarnAdvStyleSet::Normalise()
{
    std::erase_if(list_.Lines,
                  [](const std::string& line) { return !IsStyleLine(line) && !IsSetHeader(line); });
    if (list_.Count() < 3)
        return;
    // With "[Walls]=4" on the third line, followed by styles with indexes 0 and 3, highest becomes
    // 3. The 0 is then to be replaced: 4 is taken by the header, so the style gets 5.
    int highest = 0;
    std::set<int> inUse;
    for (int i = 0; i < list_.Count(); ++i) {
        const std::string& line = list_.Lines[static_cast<size_t>(i)];
        const int index = LineIndex(i);
        // The zeros about to be replaced are left out of inUse. A missing index reads as the
        // position, which is at least 2 here, and so is not renumbered.
        const bool renumbered = i >= 2 && IsStyleLine(line) && index == 0;
        if (!renumbered)
            inUse.insert(index);
        if (i >= 2 && IsStyleLine(line))
            highest = std::max(highest, index);
    }
    for (int i = 2; i < list_.Count(); ++i) {
        std::string& line = list_.Lines[static_cast<size_t>(i)];
        if (!IsStyleLine(line))
            continue;
        std::string source = StyleValuePart(line);
        std::string fields;
        // Copies the first five fields as text, so unreadable values stay in the line and read as
        // defaults later. Missing ones become empty fields, which keeps the index in sixth place.
        for (int f = 0; f < 5; ++f)
            fields += NextCommaToken(source) + ",";
        int index = StrToIntDef(NextCommaToken(source), i);
        if (index == 0) {
            // Wraps round past the largest integer, as the stored numbers always have.
            do
                highest = static_cast<int>(static_cast<unsigned>(highest) + 1u);
            while (inUse.contains(highest));
            index = highest;
            inUse.insert(index);
        }
        // After six tokens source holds the rest of the line, from the seventh field on, and it is
        // put back unchanged. An index that was missing is now written out.
        line = StyleNamePart(line) + "=" + fields + IntToStr(index) + "," + source;
    }
}

void TTarnAdvStyleSet::Report(const std::string& caption, const std::string& text, TMsgDlgType type)
{
    // Without a handler the message is dropped; callers with an exception in hand test OnMessage
    // themselves and rethrow.
    if (!OnMessage)
        return;
    int result = 0;
    OnMessage(caption, text, type, TMsgDlgButtons{mbOK}, 0, mbOK, result, this);
}

void TTarnAdvStyleSet::SaveStyleSets()
{
    if (StyleFile.empty())
        return; // nothing to write to; the edits stay in memory
    // Shared styles without the right to write are read again from the file, which discards the
    // edits held in list_.
    if (ShareStyles && !AllowWriting) {
        LoadStyleSets();
        return;
    }
    try {
        list_.SaveToFile(StyleFile);
    } catch (const std::exception& e) {
        if (!OnMessage)
            throw;
        Report("Save Style Sets", e.what(), mtError);
    }
}

void TTarnAdvStyleSet::InitDialog()
{
    if (editor_ != nullptr) {
        // The editor works on the component's own list, not on a copy, which is why SaveStyleSets
        // can write list_ straight after the run. List and images are handed over before
        // Initialize, and the selection after it.
        editor_->SetSetList(&list_);
        editor_->SetStyleImages(StyleImages);
        editor_->SetTreeImages(Images);
        editor_->SetSelectColorDialog(SelectColorDialog);
        editor_->Initialize();
        editor_->SetStyleIndex(selected_.StyleIndex);
    }
    TTarnAdvBasePanelDlgNP::InitDialog();
}

bool TTarnAdvStyleSet::Execute()
{
    if (!EditorFactory)
        return TTarnAdvBasePanelDlgNP::Execute();
    IStyleSetEditor* editor = EditorFactory(Owner());
    if (editor == nullptr)
        return false;
    // Set before the form runs, because InitDialog reaches the editor through this member. It is
    // cleared on both the normal and the exception path, so a later InitDialog does not touch the
    // editor of a finished run.
    editor_ = editor;
    editor->SetOnBackup([this](TObject*) { Backup(); });
    editor->SetOnRestore([this](TObject*) { Restore(); });
    bool ok = false;
    try {
        ok = RunForm(editor->EditorForm(), [this, editor] {
            // Takes over the editor's choice as a style index, whether or not the styles were
            // changed; the file is written only for changed styles.
            SetStyleIndex(editor->StyleIndex());
            if (editor->StylesChanged())
                SaveStyleSets();
        });
    } catch (...) {
        editor_ = nullptr;
        throw;
    }
    editor_ = nullptr;
    return ok;
}

void TTarnAdvStyleSet::CreateMenu(QMenu* menu)
{
    if (menu == nullptr)
        return;
    // The menu's last command comes back at its end, unless it is this component's own
    // change-styles entry, which is added anew below.
    QAction* remembered = nullptr;
    const QList<QAction*> old = menu->actions();
    // A menu with a single action has no command to carry over; that action is treated as an old
    // entry.
    if (old.size() >= 2) {
        QAction* last = old.back();
        const bool ownEntry =
            last == ChangeStylesAction.data() || last->property(kStyleMenuItemProperty).toBool();
        if (!ownEntry && !last->isSeparator())
            remembered = last;
    }
    for (QAction* a : old) {
        menu->removeAction(a);
        // These two are taken out of the menu but not deleted, since they are added again below.
        if (a == remembered || a == ChangeStylesAction.data())
            continue;
        // A submenu owns the action that shows it, so the submenu is deleted and the action goes
        // with it. Deletion is deferred because a click handler may rebuild the menu while the
        // clicked action is still emitting its signal.
        if (QMenu* sub = a->menu(); sub != nullptr && sub->parent() == menu)
            sub->deleteLater();
        else if (a->parent() == menu)
            a->deleteLater();
    }

    QMenu* target = menu;
    for (int i = 0; i < list_.Count(); ++i) {
        const std::string& line = list_.Lines[static_cast<size_t>(i)];
        const std::string name = StyleNamePart(line);
        if (!IsStyleLine(line)) {
            const std::string setName = WithoutFirstAndLast(name);
            // Styles of the first set, and of a set named "Default", go directly into the main
            // menu instead of a submenu.
            if (i == 0 || setName == "Default") {
                target = menu;
                continue;
            }
            auto* sub = new QMenu(QString::fromStdString(setName), menu);
            sub->menuAction()->setData(LineIndex(i));
            sub->menuAction()->setProperty("imageIndex", 0);
            menu->addMenu(sub);
            target = sub;
            continue;
        }
        // The name part of a style line still has its two-character indent, which is cut off here.
        const std::string styleName = name.substr(2);
        // The tag is the style index, not the position, so a click is resolved by searching the
        // list as it stands at that moment.
        const int tag = LineIndex(i);
        auto* item = new QAction(QString::fromStdString(styleName), target);
        item->setData(tag);
        item->setProperty("imageIndex", 1);
        QObject::connect(item, &QAction::triggered, item, [this, tag] {
            RunHandler([&] {
                SetStyleIndex(tag);
                if (OnStyleMenuClick)
                    OnStyleMenuClick(tag, this);
            });
        });
        target->addAction(item);
        // Rebuilding the menu moves the selection back to this style. With the two built-in lines
        // both positions become 1. If no such style exists, both keep their former values.
        if (styleName == "Default" && target == menu) {
            DefaultStyleIndex = i;
            selectedLine_ = i;
        }
    }
    menu->addSeparator();
    if (!ChangeStylesAction.isNull()) {
        menu->addAction(ChangeStylesAction.data());
    } else {
        auto* empty = new QAction(menu);
        empty->setProperty(kStyleMenuItemProperty, true);
        menu->addAction(empty);
    }
    if (remembered != nullptr) {
        menu->addSeparator();
        menu->addAction(remembered);
    }
    // Comes after the loop, which may have moved both positions.
    LoadDefault(DefaultStyleIndex);
    LoadSelected(selectedLine_);
}

void TTarnAdvStyleSet::CreatePalette(IStylePalette& palette)
{
    palette.Clear();
    if (list_.Count() == 0)
        return;
    // The width is estimated in characters: names without a blank count in full, while the longest
    // name with a blank counts as if broken over two lines.
    int longestPlain = 0;
    QString longestWithBlank;
    for (const std::string& line : list_.Lines) {
        if (!IsStyleLine(line))
            continue;
        const QString name = QString::fromStdString(Trim(StyleNamePart(line)));
        if (!name.contains(' '))
            longestPlain = std::max(longestPlain, static_cast<int>(name.size()));
        else if (name.size() > longestWithBlank.size())
            longestWithBlank = name;
    }
    int longestPart = 0;
    if (!longestWithBlank.isEmpty()) {
        // A trimmed name with an inner blank has at least three characters, so the search starts
        // at 0 or later. "Brick Wall Red" has 14 characters: the search from offset 6 finds the
        // blank at 5, split is 6 and the longer part is 8. "Foundation Wall" has no blank in its
        // first half, so the first blank at 10 gives split 11.
        const int length = static_cast<int>(longestWithBlank.size());
        // 1-based position of the last blank in the first half, else of the first blank.
        int split = static_cast<int>(longestWithBlank.lastIndexOf(' ', length / 2 - 1)) + 1;
        if (split == 0)
            split = static_cast<int>(longestWithBlank.indexOf(' ')) + 1;
        longestPart = std::max(split, length - split);
    }
    const QFont font = Owner() != nullptr ? Owner()->font() : QApplication::font();
    // Measured with the wide letter H, so that names of average letters fit. Eight characters at 9
    // pixels give 72, and a palette width of 140.
    const int width =
        std::max(longestPlain, longestPart) * QFontMetrics(font).horizontalAdvance('H');
    stylePaletteWidth_ = width + 68;
    palette.SetPaletteWidth(stylePaletteWidth_);
    for (int i = 0; i < list_.Count(); ++i) {
        const std::string& line = list_.Lines[static_cast<size_t>(i)];
        if (!IsStyleLine(line)) {
            // Also called ahead of the first header, when no group has been added yet, so a
            // palette must accept that.
            palette.CompleteGroup();
            palette.AddGroup(StyleNamePart(line));
            continue;
        }
        palette.AddStyle(StyleNamePart(line), ReadStyleFields(line, i));
    }
    palette.CompleteGroups();
}

void TTarnAdvStyleSet::CreateList(std::vector<std::pair<std::string, int>>& list) const
{
    list.clear();
    for (int i = 0; i < list_.Count(); ++i) {
        const std::string& line = list_.Lines[static_cast<size_t>(i)];
        const std::string name = StyleNamePart(line);
        // Headers are listed along with the styles, without their brackets, and each name is
        // paired with its index.
        list.emplace_back(IsStyleLine(line) ? name.substr(2) : WithoutFirstAndLast(name),
                          LineIndex(i));
    }
}

void TTarnAdvStyleSet::CreateListEx(TComboBoxEx& combo) const
{
    combo.clear();
    for (int i = 0; i < list_.Count(); ++i) {
        const std::string& line = list_.Lines[static_cast<size_t>(i)];
        const std::string name = StyleNamePart(line);
        if (IsStyleLine(line))
            combo.AddItem(QString::fromStdString(name.substr(2)), 1, 1, LineIndex(i));
        else
            combo.AddItem(QString::fromStdString(WithoutFirstAndLast(name)), 0, 0, std::nullopt);
    }
}

// Turns one line into a new tree node that the caller takes over. Style names are cut to 255
// UTF-16 units; set names are not.
TStyleNode* NewStyleNode(const std::string& line, int position)
{
    const std::string name = StyleNamePart(line);
    if (!IsStyleLine(line)) {
        auto* node = new TStyleNode(QString::fromStdString(WithoutFirstAndLast(name)));
        node->IsGroup = true;
        node->StyleIndex = StyleFieldInt(line, 0, position);
        node->ImageIndex = 0;
        node->SelectedIndex = 0;
        return node;
    }
    auto* node = new TStyleNode(QString::fromStdString(Utf16Left(name.substr(2), 255)));
    const TTarnStyleInfo fields = ReadStyleFields(line, position);
    node->LineColor = fields.LineColor;
    node->PointStyle = fields.PointStyle;
    node->LineStyle = fields.LineStyle;
    node->LineWidth = fields.LineWidth;
    node->FillStyle = fields.FillStyle;
    node->StyleIndex = fields.StyleIndex;
    node->PointText = fields.PointText;
    node->ImageIndex = 1;
    node->SelectedIndex = 1;
    return node;
}

void TTarnAdvStyleSet::CreateListTree(TTarnAdvTreeCombo& tree) const
{
    tree.ClearNodes();
    auto* root = new TStyleNode("Style Sets");
    root->IsGroup = true;
    tree.AddNode(nullptr, root);
    // Styles that come before the first header hang directly under the root. Each header then
    // replaces group, so the styles after it become its children.
    QStandardItem* group = root;
    for (int i = 0; i < list_.Count(); ++i) {
        TStyleNode* node = NewStyleNode(list_.Lines[static_cast<size_t>(i)], i);
        if (node->IsGroup)
            group = tree.AddNode(root, node);
        else
            tree.AddNode(group, node);
    }
    tree.ExpandAll();
}

std::string TTarnAdvStyleSet::GetPointText(int styleIndex) const
{
    for (int i = 0; i < list_.Count(); ++i)
        if (LineIndex(i) == styleIndex)
            return StyleField(list_.Lines[static_cast<size_t>(i)], 7);
    return {};
}

int TTarnAdvStyleSet::MaxIndex() const
{
    // Headers take part too, and a line without a readable index counts with its position. An
    // empty list gives 0.
    int highest = 0;
    for (int i = 0; i < list_.Count(); ++i)
        highest = std::max(highest, LineIndex(i));
    return highest;
}

std::string TTarnAdvStyleSet::BackupFileName()
{
    return SpecialFolderPath(sfLocalAppData) + "/Quorvan/Sirvella XL/StyleSets.ini";
}

void TTarnAdvStyleSet::Backup()
{
    const std::string file = BackupFileName();
    try {
        std::error_code ec;
        // The error code is ignored on purpose of flow: if the folder cannot be made, saving the
        // file below is what reports the failure.
        std::filesystem::create_directories(std::filesystem::path(file).parent_path(), ec);
        list_.SaveToFile(file);
    } catch (const std::exception& e) {
        if (!OnMessage)
            throw;
        Report("Backup Style Sets", e.what(), mtError);
        return;
    }
    Report("Backup Style Sets", "Styles are backed up in " + file + ".", mtInformation);
}

void TTarnAdvStyleSet::Restore()
{
    const std::string file = BackupFileName();
    try {
        if (!list_.FileOps.Exists(file)) {
            Report("Restore Styles", "Backup file " + file + " does not exist.", mtInformation);
            return;
        }
        // Restores into StyleFile from the backup; a failure is reported, or rethrown when there
        // is no handler, and the success message is then skipped.
        list_.RestoreFromFile(StyleFile, file);
    } catch (const std::exception& e) {
        if (!OnMessage)
            throw;
        Report("Restore Styles", e.what(), mtError);
        return;
    }
    Report("Restore Styles", "Styles have been restored from " + file + ".", mtInformation);
    // Restored lines can hold unreadable numbers as well, so they are checked as after a load.
    ReportUnreadableNumbers();
}

} // namespace tarn
