/*
 * Edits sets of styles held as text lines: loading turns each line into a tree node, and saving
 * writes the nodes back as lines. Choosing a node in the tree fills the fields on the right, and a
 * change in a field goes straight into that node, marks the form changed and redraws the sample.
 * Two flags keep this from looping: inhibit_ while fields are being filled from a node, busy_
 * while the tree or the width pair is being altered. SetList must be assigned before Initialize,
 * and edits reach it only when ReloadList is called.
 */
#include "ui/frmAdvStyleSet.h"

#include "Components/oem/TarnNumbers.h"
#include "Components/oem/TarnStrings.h"
#include "display/ImageList.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/DialogParts.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/TarnAdvFillStyleLookup.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvFillStyle.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/ScreenInfo.h"
#include "widgets/StyleStringList.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvStyleComboBox.h"
#include "widgets/TarnAdvUpDown.h"
#include "widgets/UiExceptions.h"

#include <QHeaderView>
#include <QLabel>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace tarn {

namespace {

// Counted in UTF-16 code units, the unit QString::size() uses in CustomTextExit.
constexpr int kStyleSetPointTextLength = 3;
constexpr int kStyleSetLabelColumn = 92;
constexpr int kStyleSetRowHeight = 30;
constexpr int kStyleSetControlHeight = 22;
constexpr int kStyleSetButtonHeight = 25;
constexpr int kStyleSetCustomPointStyle = veskpsCustom;
// The line style combo's pictures follow the point style pictures in the style image list.
constexpr int kStyleSetLineImageOffset = 13;

// The order is binding: a combo index is cast straight to TVeskPointStyle and back, so "Box" at
// index 2 stands for ordinal 2. Inserting or sorting names would change the meaning of stored
// styles.
const QStringList& StyleSetPointStyleNames()
{
    static const QStringList names{"Cross",        "X",        "Box",           "Circle",
                                   "Triangle",     "Diamond",  "Box Cross",     "Box X",
                                   "Circle Cross", "Circle X", "Diamond Cross", "Diamond X",
                                   "Custom"};
    return names;
}

// Gives null for a null item as well as for an item of another type, so the result for an invalid
// model index can be passed in without a check beforehand.
TStyleNode* AsStyleNode(QStandardItem* item)
{
    return item != nullptr && item->type() == TStyleNode::NodeType ? static_cast<TStyleNode*>(item)
                                                                   : nullptr;
}

// "  Walls=255,12,0,1,3,7,4,AB": the point style as its ordinal (12 stays 12 in memory).
std::string StyleSetLineOf(const TStyleNode& node)
{
    // In the example above, 255 is the line color, 12 the point style, 0 the line style, 1 the
    // width, 3 the fill style and 7 the style index. The 4 is written as a constant for every
    // style, and the point text comes last.
    return "  " + FromQString(node.text()) + "=" + IntToStr(node.LineColor) + "," +
           IntToStr(node.PointStyle) + "," + IntToStr(node.LineStyle) + "," +
           IntToStr(node.LineWidth) + "," + IntToStr(node.FillStyle) + "," +
           IntToStr(node.StyleIndex) + ",4," + node.PointText;
}

} // namespace

TfrmAdvStyleSet::TfrmAdvStyleSet(QWidget* parent) : QWidget(parent)
{
    resize(505, 313);
    pnlTree = new TTarnAdvGroupBox(this);
    pnlTree->SetBorder(false);
    pnlEdit = new TTarnAdvGroupBox(this);
    pnlEdit->SetBorder(false);

    Model = new QStandardItemModel(this);
    tvStyles = new QTreeView(pnlTree);
    tvStyles->setModel(Model);
    tvStyles->header()->hide();
    tvStyles->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvStyles->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette selection = tvStyles->palette();
    selection.setColor(QPalette::Highlight, QColor(204, 232, 255));
    selection.setColor(QPalette::HighlightedText, Qt::black);
    tvStyles->setPalette(selection);
    // The one route from tree to fields: mouse, keyboard and Select() all end in currentChanged.
    // An invalid index yields a null node, which NodeSelected accepts.
    connect(tvStyles->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                Guarded([&] { NodeSelected(AsStyleNode(Model->itemFromIndex(current))); });
            });

    const auto makeButton = [this](const char* caption, void (TfrmAdvStyleSet::*click)()) {
        auto* button = new TTarnAdvGlowButton(caption, pnlTree);
        button->setEnabled(false);
        connect(button, &QPushButton::clicked, this,
                [this, click] { Guarded([&] { (this->*click)(); }); });
        return button;
    };
    btnAddGroup = makeButton("Add &Group", &TfrmAdvStyleSet::btnAddGroupClick);
    btnAddStyle = makeButton("Add &Style", &TfrmAdvStyleSet::btnAddStyleClick);
    btnDelete = makeButton("&Delete", &TfrmAdvStyleSet::btnDeleteClick);
    btnMoveUp = makeButton("Move &Up", &TfrmAdvStyleSet::btnMoveUpClick);
    btnMoveDown = makeButton("&Move Down", &TfrmAdvStyleSet::btnMoveDownClick);

    pnlCaption = new TTarnAdvGroupBox(pnlEdit);
    pnlCaption->SetBorder(false);
    lblCaption = MakeFormLabel("Caption:", pnlCaption);
    edtCaption = new TTarnAdvEdit(pnlCaption);
    // textChanged also fires when the program sets the text, so loading a node reaches this
    // handler too; inhibit_ is what stops it there.
    connect(edtCaption, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { CaptionChange(); }); });

    pnlStyle = new TTarnAdvGroupBox(pnlEdit);
    pnlStyle->SetBorder(false);
    lblColor = MakeFormLabel("Color:", pnlStyle);
    cmbColor = new TTarnAdvColorLookup(pnlStyle);
    cmbColor->OnChange = [this](TObject*) { Guarded([this] { ColorChange(); }); };
    lblPointStyle = MakeFormLabel("Point Style:", pnlStyle);
    cmbPointStyle = new TTarnAdvStyleComboBox(pnlStyle);
    // Filled before the signal is connected, because adding the first item to an empty combo moves
    // its index from -1 to 0 and would otherwise call PointStyleChange during construction.
    cmbPointStyle->addItems(StyleSetPointStyleNames());
    cmbPointStyle->setToolTip("Select Point Style");
    lblPointStyle->setToolTip("Select Point Style");
    connect(cmbPointStyle, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { PointStyleChange(); }); });
    lblLineStyle = MakeFormLabel("Line Style:", pnlStyle);
    cmbLineStyle = new TTarnAdvStyleComboBox(pnlStyle);
    cmbLineStyle->addItems(LineStyleNames());
    cmbLineStyle->ImageOffset = kStyleSetLineImageOffset;
    cmbLineStyle->setToolTip("Select Line Style");
    lblLineStyle->setToolTip("Select Line Style");
    connect(cmbLineStyle, &QComboBox::currentIndexChanged, this,
            [this] { Guarded([this] { LineStyleChange(); }); });
    lblWidth = MakeFormLabel("Width:", pnlStyle);
    edtWidth = new TTarnAdvEdit(pnlStyle);
    edtWidth->EditType = etNumeric;
    edtWidth->MinValue = 1;
    edtWidth->MaxValue = 8;
    edtWidth->MinMaxEnable = true;
    edtWidth->setProperty("helpContext", 1080);
    udWidth = new TTarnAdvUpDown(pnlStyle);
    udWidth->Min = 1;
    udWidth->Max = 8;
    udWidth->setProperty("helpContext", 1080);
    udWidth->SetAssociate(edtWidth);
    // Half-typed or out-of-range text is passed over: clearing the box or typing 12 leaves the
    // node at its last valid width instead of forcing a number on the user.
    connect(edtWidth, &QLineEdit::textChanged, this, [this](const QString& text) {
        bool ok = false;
        const int width = text.toInt(&ok);
        if (ok && width >= 1 && width <= 8)
            Guarded([&] { WidthChange(width); });
    });
    udWidth->OnClick = [this](TUDBtnType, TObject*) {
        Guarded([this] { WidthChange(udWidth->Position()); });
    };
    lblFillStyle = MakeFormLabel("Fill Style:", pnlStyle);
    cmbFillStyle = new TTarnAdvFillStyleLookup(pnlStyle);
    cmbFillStyle->OnChange = [this](TObject*) { Guarded([this] { FillStyleChange(); }); };
    cmbFillStyle->OnButtonClick = [this](TObject*) { Guarded([this] { FillButtonClick(); }); };
    lblIndex = MakeFormLabel("Index:", pnlStyle);
    edtIndex = new TTarnAdvEdit(pnlStyle);
    edtIndex->setReadOnly(true);
    lblIndex->hide();
    edtIndex->hide();
    lblCustomText = MakeFormLabel("Custom Text:", pnlStyle);
    edtCustomText = new TTarnAdvEdit(pnlStyle);
    connect(edtCustomText, &QLineEdit::textChanged, this,
            [this] { Guarded([this] { CustomTextChange(); }); });
    connect(edtCustomText, &QLineEdit::editingFinished, this,
            [this] { Guarded([this] { CustomTextExit(); }); });
    Sample = new TTarnStyleExample(pnlStyle);
    Sample->OnPaint = [this](TObject*) { PaintSample(); };

    // Needs all controls to exist, as it sets their visibility and enabled state. With AllowEdit
    // still false, the form starts out disabled until Initialize.
    NodeSelected(nullptr);
    PlaceControls();
}

// The child widgets are deleted later, by the QWidget base, when this class's own part is already
// gone. Cutting the callbacks and the selection signal first keeps a dying child from calling into
// it.
TfrmAdvStyleSet::~TfrmAdvStyleSet()
{
    Sample->OnPaint = nullptr;
    cmbColor->OnChange = nullptr;
    cmbFillStyle->OnChange = nullptr;
    cmbFillStyle->OnButtonClick = nullptr;
    udWidth->OnClick = nullptr;
    disconnect(tvStyles->selectionModel(), nullptr, this, nullptr);
}

// Both combos get the same full list; the line style combo finds its pictures through its
// ImageOffset of 13. A null list clears the pictures.
void TfrmAdvStyleSet::SetImageList(TImageList* images)
{
    std::vector<QImage> pictures;
    if (images != nullptr)
        for (int i = 0; i < images->Count(); ++i)
            pictures.push_back(images->Image(i));
    cmbPointStyle->ImageList = pictures;
    cmbLineStyle->ImageList = pictures;
}

// Only stores the pointer. Icons are set when nodes are created, so call this before Initialize;
// nodes already in the tree keep their icons. The list must stay alive while nodes can still be
// added.
void TfrmAdvStyleSet::SetTreeImages(TImageList* images)
{
    treeImages_ = images;
}

TSelectColorDlg* TfrmAdvStyleSet::SelectColorDialog() const
{
    return cmbColor->SelectColorDialog();
}

void TfrmAdvStyleSet::SetSelectColorDialog(TSelectColorDlg* dialog)
{
    cmbColor->SetSelectColorDialog(dialog);
}

// A list that is too short falls back per kind: with a single picture, sets show it and styles get
// the standard file icon.
void TfrmAdvStyleSet::SetNodeIcon(TStyleNode* node)
{
    const int image = node->IsGroup ? 0 : 1;
    if (treeImages_ != nullptr && image < treeImages_->Count())
        node->setIcon(QIcon(QPixmap::fromImage(treeImages_->Image(image))));
    else
        node->setIcon(
            style()->standardIcon(node->IsGroup ? QStyle::SP_DirIcon : QStyle::SP_FileIcon));
}

void TfrmAdvStyleSet::Initialize()
{
    // Turns editing on even if the caller had cleared AllowEdit, so a read-only form has to clear
    // it after this call. The controls follow at the next selection.
    AllowEdit = true;
    changed_ = false;
    if (SetList == nullptr)
        throw eStyleSetException("StringList not assigned");
    // Pictures drawn for 96 dpi follow the screen's resolution.
    const int imageSize = treeImages_ != nullptr ? treeImages_->Height() : 16;
    // Pictures of any other height are taken as already sized for the screen. At 144 pixels per
    // inch the factor is 1.5, which turns 16 into 24.
    if (imageSize == 16) {
        const int side = ScaledRound(ScreenMetrics().PixelsPerInch / 96.0, 16);
        tvStyles->setIconSize(QSize(side, side));
    }
    highest_ = -1;
    // Keeps currentChanged from reaching NodeSelected while old nodes are destroyed and new ones
    // added. The call at the end brings the fields into line with the finished tree, in which
    // nothing is selected.
    const QSignalBlocker block(tvStyles->selectionModel());
    Model->clear();
    root_ = NewNode("Style Sets", true);
    Model->appendRow(root_);
    // Style lines that come before the first set line hang directly under the root. Lines after a
    // set line go into that set until the next one starts.
    QStandardItem* current = root_;
    for (int i = 0; i < SetList->Count(); ++i) {
        TStyleNode* node = NewStyleNode(SetList->Lines[static_cast<size_t>(i)], i);
        node->setEditable(false);
        SetNodeIcon(node);
        if (node->IsGroup) {
            root_->appendRow(node);
            current = node;
        } else {
            current->appendRow(node);
        }
        // Sets and styles both count: indexes 0, 1 and 5 give a highest of 5, and the next new
        // node gets 6. Deleting a node does not lower it, so its number is not handed out again
        // before the next Initialize.
        highest_ = std::max(highest_, node->StyleIndex);
    }
    tvStyles->expandAll();
    NodeSelected(nullptr);
}

// Rewrites the whole list in tree order, and does nothing before Initialize or without a list. It
// leaves changed_ set; only Initialize clears that.
void TfrmAdvStyleSet::ReloadList()
{
    if (SetList == nullptr || root_ == nullptr)
        return;
    SetList->Clear();
    for (int i = 0; i < root_->rowCount(); ++i) {
        const TStyleNode* node = AsStyleNode(root_->child(i));
        // A style directly under the root is written without a set line before it, the form in
        // which Initialize reads it.
        if (!node->IsGroup) {
            SetList->Add(StyleSetLineOf(*node));
            continue;
        }
        // A set line has only a bracketed caption and an index, such as "[Walls]=3".
        SetList->Add("[" + FromQString(node->text()) + "]=" + IntToStr(node->StyleIndex));
        for (int j = 0; j < node->rowCount(); ++j)
            SetList->Add(StyleSetLineOf(*AsStyleNode(node->child(j))));
    }
}

int TfrmAdvStyleSet::StyleIndex() const
{
    const TStyleNode* node = Selected();
    return node != nullptr && !node->IsGroup ? node->StyleIndex : -1;
}

void TfrmAdvStyleSet::SetStyleIndex(int index)
{
    if (root_ == nullptr || root_->rowCount() == 0)
        return;
    // The fallback: if no style matches, the first entry stays selected. This also happens when
    // the index belongs to a set, since the search compares styles only.
    Select(AsStyleNode(root_->child(0)));
    for (int i = 0; i < root_->rowCount(); ++i) {
        TStyleNode* set = AsStyleNode(root_->child(i));
        if (!set->IsGroup) {
            if (set->StyleIndex == index) {
                Select(set);
                return;
            }
            continue;
        }
        for (int j = 0; j < set->rowCount(); ++j) {
            TStyleNode* style = AsStyleNode(set->child(j));
            if (style->StyleIndex == index) {
                Select(style);
                return;
            }
        }
    }
}

TStyleNode* TfrmAdvStyleSet::Selected() const
{
    return AsStyleNode(Model->itemFromIndex(tvStyles->currentIndex()));
}

// Loads the fields only indirectly, through currentChanged. Selecting the node that is already
// current sends no signal, so callers needing a refresh must call NodeSelected themselves.
void TfrmAdvStyleSet::Select(TStyleNode* node)
{
    if (node != nullptr)
        tvStyles->setCurrentIndex(node->index());
}

// Despite its name this also decides whether a node may be deleted or moved. The set in row 0 and
// the style in row 0 of that set are refused; the second style of the first set and the first
// style of the second set are allowed.
bool TfrmAdvStyleSet::CaptionEditable(const TStyleNode* node) const
{
    if (!AllowEdit || node == nullptr || node == root_)
        return false;
    const QStandardItem* parent = node->parent();
    if (node->IsGroup && node->row() == 0)
        return false;
    // A style directly under the root has root_ as parent and so does not count as being in the
    // first set, even in row 0.
    const bool inFirstSet =
        parent != nullptr && parent != root_ && parent->parent() == root_ && parent->row() == 0;
    return !(inFirstSet && node->row() == 0);
}

void TfrmAdvStyleSet::NodeSelected(TStyleNode* node)
{
    const bool isStyle = node != nullptr && !node->IsGroup;
    pnlCaption->setVisible(node != nullptr && node != root_);
    pnlStyle->setVisible(isStyle);
    const bool editable = CaptionEditable(node);
    edtCaption->setReadOnly(!editable);
    edtIndex->setReadOnly(true);
    edtWidth->setReadOnly(!AllowEdit);
    udWidth->setEnabled(AllowEdit);
    btnDelete->setEnabled(editable);
    btnMoveUp->setEnabled(editable);
    btnMoveDown->setEnabled(editable);
    btnAddGroup->setEnabled(AllowEdit && node != nullptr && node != root_);
    btnAddStyle->setEnabled(AllowEdit && node != nullptr && node != root_);
    for (QWidget* control :
         std::initializer_list<QWidget*>{cmbColor, cmbPointStyle, cmbLineStyle, cmbFillStyle})
        control->setEnabled(AllowEdit);
    // Stops only after the buttons and panels are updated, so an empty selection still hides and
    // disables what needs a node.
    if (node == nullptr)
        return;
    // Each setter below can fire its change handler. While the flag is set EditableNode returns
    // null, so filling the fields neither writes to the node nor marks the form changed.
    inhibit_ = true;
    edtCaption->setText(node->text());
    if (isStyle) {
        cmbColor->SetSelection(node->LineColor, "");
        edtWidth->setText(QString::number(node->LineWidth));
        // Only the up-down is clamped. A stored width of 20 shows 8 there, while the node keeps 20
        // until the user changes it.
        udWidth->SetPosition(std::clamp(node->LineWidth, 1, 8));
        cmbPointStyle->setCurrentIndex(node->PointStyle);
        edtCustomText->setText(ToQString(node->PointText));
        ShowCustomText(node->PointStyle == kStyleSetCustomPointStyle);
        cmbFillStyle->SetFillColor(node->LineColor);
        cmbFillStyle->SetSelection(node->FillStyle);
        cmbLineStyle->setCurrentIndex(node->LineStyle);
        edtIndex->setText(QString::number(node->StyleIndex));
    }
    inhibit_ = false;
    PaintSample();
}

// The caption handler passes false and relies on its edit box being read-only for nodes that may
// not be renamed; the style handlers ask for AllowEdit here.
TStyleNode* TfrmAdvStyleSet::EditableNode(bool needAllowEdit) const
{
    if (inhibit_ || (needAllowEdit && !AllowEdit))
        return nullptr;
    return Selected();
}

void TfrmAdvStyleSet::CaptionChange()
{
    TStyleNode* node = EditableNode(false);
    if (node == nullptr || edtCaption->text() == node->text())
        return;
    const std::string error = StyleCaptionError(FromQString(edtCaption->text()));
    if (!error.empty()) {
        // The rejected text is replaced by the stored caption before the message appears, so box
        // and node agree while it is open. Without OnMessage the text is put back silently.
        inhibit_ = true;
        edtCaption->setText(node->text());
        inhibit_ = false;
        if (OnMessage) {
            int result = 0;
            OnMessage("Style Sets", error, mtError, TMsgDlgButtons{mbOK}, 0, mbOK, result, this);
        }
        return;
    }
    node->setText(edtCaption->text());
    MarkChanged();
}

// The point text is the style line's last comma-separated field, which every reader takes up
// to the next comma: the edit takes no comma, so what is shown is what is stored.
void TfrmAdvStyleSet::CustomTextChange()
{
    // Runs before the node check, so commas are removed even while a node is being loaded. For
    // "A,B" with the cursor at 2, one comma lies before it, so the text becomes "AB" and the
    // cursor moves to 1. Signals are blocked so that setText does not enter this method again.
    if (edtCustomText->text().contains(',')) {
        const int cursor = edtCustomText->cursorPosition();
        const QString text = edtCustomText->text();
        const int before = static_cast<int>(text.left(cursor).count(','));
        const QSignalBlocker block(edtCustomText);
        edtCustomText->setText(QString(text).remove(','));
        edtCustomText->setCursorPosition(cursor - before);
    }
    TStyleNode* node = EditableNode(true);
    if (node == nullptr)
        return;
    // The node never gets more than three units, though the box may show more while typing: "ABCD"
    // stores "ABC", and CustomTextExit shortens the box when editing ends.
    node->PointText = Utf16Left(FromQString(edtCustomText->text()), kStyleSetPointTextLength);
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::CustomTextExit()
{
    const QString text = edtCustomText->text();
    if (text.size() > kStyleSetPointTextLength)
        edtCustomText->setText(ToQString(Utf16Left(FromQString(text), kStyleSetPointTextLength)));
}

void TfrmAdvStyleSet::WidthChange(int width)
{
    TStyleNode* node = EditableNode(true);
    // Typing and the up-down both arrive here, and setting one control can report back through the
    // other. busy_ ends that round trip, and an equal width is not counted as a change.
    if (node == nullptr || busy_ || width == node->LineWidth)
        return;
    busy_ = true;
    node->LineWidth = width;
    udWidth->SetPosition(width);
    // Also tidies the text: typing 03 over a width of 5 stores 3 and rewrites the box as "3".
    if (edtWidth->text() != QString::number(width))
        edtWidth->setText(QString::number(width));
    busy_ = false;
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::ColorChange()
{
    TStyleNode* node = EditableNode(true);
    if (node == nullptr)
        return;
    node->LineColor = cmbColor->SelectedColor();
    // The fill pictures are drawn in the line color, so the fill lookup has to follow it here as
    // it does when a node is loaded.
    cmbFillStyle->SetFillColor(node->LineColor);
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::ShowCustomText(bool show)
{
    edtCustomText->setVisible(show);
    lblCustomText->setVisible(show);
}

void TfrmAdvStyleSet::PointStyleChange()
{
    TStyleNode* node = EditableNode(true);
    if (node == nullptr)
        return;
    // A combo without a selection reports -1, which becomes ordinal 0 instead of an invalid enum
    // value.
    node->PointStyle = static_cast<TVeskPointStyle>(std::max(0, cmbPointStyle->currentIndex()));
    ShowCustomText(node->PointStyle == kStyleSetCustomPointStyle);
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::LineStyleChange()
{
    TStyleNode* node = EditableNode(true);
    if (node == nullptr)
        return;
    node->LineStyle = static_cast<TPenStyle>(std::max(0, cmbLineStyle->currentIndex()));
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::FillStyleChange()
{
    TStyleNode* node = EditableNode(true);
    if (node == nullptr)
        return;
    node->FillStyle = cmbFillStyle->SelectedFill();
    MarkChanged();
    PaintSample();
}

void TfrmAdvStyleSet::FillButtonClick()
{
    if (EditableNode(true) == nullptr)
        return;
    TdlgAdvFillStyle dialog(this);
    dialog.SetINIFile(INIFile);
    dialog.SetINISection("Fill Style Dialog");
    dialog.SetUseINI(true);
    dialog.LineColor = cmbColor->SelectedColor();
    dialog.SetFillPattern(cmbFillStyle->SelectedFill());
    dialog.SetTheme(FormStyle);
    dialog.SetAppColor(AppColor);
    dialog.HelpContext = FillStyleHelpContext;
    const int result = ExecModal(dialog);
    // Cancelling, or confirming the same pattern, leaves the node alone and does not mark the form
    // changed. Otherwise FillStyleChange is called directly to copy the new choice into the node.
    if (result == mrOk && dialog.FillPattern() != cmbFillStyle->SelectedFill()) {
        cmbFillStyle->SetSelection(dialog.FillPattern());
        FillStyleChange();
    }
}

void TfrmAdvStyleSet::PaintSample()
{
    // isVisibleTo(this) ignores whether the form itself is on screen, so the sample can be
    // prepared before the first show. It is false for a set or the root, whose style panel is
    // hidden.
    if (!pnlStyle->isVisibleTo(this) || Selected() == nullptr)
        return;
    Sample->FillStyle = cmbFillStyle->SelectedFill();
    Sample->LineColor = cmbColor->SelectedColor();
    Sample->LineStyle = static_cast<TPenStyle>(std::max(0, cmbLineStyle->currentIndex()));
    Sample->PointStyle = static_cast<TVeskPointStyle>(std::max(0, cmbPointStyle->currentIndex()));
    // Read from the controls, not the node, so the text may be incomplete: an empty box converts
    // to 0 and is drawn as 1, and 12 is drawn as 8.
    Sample->LineWidth = std::clamp(edtWidth->text().toInt(), 1, 8);
    Sample->PointText = Utf16Left(FromQString(edtCustomText->text()), kStyleSetPointTextLength);
    Sample->showExample();
}

// Wraps round past the largest integer, as the stored numbers always have.
int TfrmAdvStyleSet::NextIndex()
{
    // Added as unsigned because signed overflow is undefined in C++. The starting value of -1
    // correctly becomes 0.
    highest_ = static_cast<int>(static_cast<unsigned>(highest_) + 1u);
    return highest_;
}

// The node belongs to the caller until it is inserted into the model, which then owns it. Its
// StyleIndex is left for the caller to set.
TStyleNode* TfrmAdvStyleSet::NewNode(const QString& caption, bool isGroup)
{
    auto* node = new TStyleNode(caption);
    node->setEditable(false);
    node->IsGroup = isGroup;
    node->ImageIndex = isGroup ? 0 : 1;
    node->SelectedIndex = node->ImageIndex;
    SetNodeIcon(node);
    return node;
}

void TfrmAdvStyleSet::btnAddGroupClick()
{
    TStyleNode* selected = Selected();
    if (busy_ || selected == nullptr || selected == root_ || !AllowEdit)
        return;
    busy_ = true;
    // The new set goes right below the set that is selected or holds the selected style: with a
    // style of the set in row 1 selected, it lands in row 2. For a style directly under the root
    // it goes to the end.
    TStyleNode* set = selected->IsGroup ? selected : AsStyleNode(selected->parent());
    TStyleNode* node = NewNode("New", true);
    node->StyleIndex = NextIndex();
    if (set != nullptr && set != root_)
        root_->insertRow(set->row() + 1, node);
    else
        root_->appendRow(node);
    busy_ = false;
    MarkChanged();
    Select(node);
    // The whole caption is selected so that typing replaces "New" at once.
    edtCaption->setFocus();
    edtCaption->selectAll();
}

void TfrmAdvStyleSet::btnAddStyleClick()
{
    TStyleNode* selected = Selected();
    if (busy_ || selected == nullptr || selected == root_ || !AllowEdit)
        return;
    busy_ = true;
    TStyleNode* node = NewNode("New", false);
    node->LineColor = 255;
    node->StyleIndex = NextIndex();
    // With a set selected the style becomes its last one; with a style selected it goes directly
    // below that style.
    if (selected->IsGroup)
        selected->appendRow(node);
    else
        selected->parent()->insertRow(selected->row() + 1, node);
    busy_ = false;
    MarkChanged();
    tvStyles->expand(node->parent()->index());
    Select(node);
    edtCaption->setFocus();
    edtCaption->selectAll();
}

void TfrmAdvStyleSet::btnDeleteClick()
{
    TStyleNode* selected = Selected();
    if (busy_ || !CaptionEditable(selected))
        return;
    busy_ = true;
    // Deletes the node together with its children, so removing a set removes its styles. The
    // selected pointer must not be used after this line.
    selected->parent()->removeRow(selected->row());
    busy_ = false;
    MarkChanged();
    // Qt moves the current index before the rows are actually gone, so NodeSelected may have
    // judged the neighbour by its old row. Asking again now sets the buttons by its final
    // position.
    NodeSelected(Selected());
}

// Nothing moves above the first set or above the first style of the first set.
void TfrmAdvStyleSet::btnMoveUpClick()
{
    TStyleNode* selected = Selected();
    if (busy_ || !CaptionEditable(selected) || selected->row() == 0)
        return;
    // A protected neighbour blocks the move: in the first set, the style in row 1 cannot take row
    // 0, while in the second set it can.
    const TStyleNode* previous = AsStyleNode(selected->parent()->child(selected->row() - 1));
    if (!CaptionEditable(previous))
        return;
    MoveTo(selected, selected->row() - 1);
}

// Needs no check of the neighbour below, since protected nodes stand only in row 0. Moves stay
// within the parent, so a style at the end of its set does not pass into the next one.
void TfrmAdvStyleSet::btnMoveDownClick()
{
    TStyleNode* selected = Selected();
    if (busy_ || !CaptionEditable(selected) ||
        selected->row() + 1 >= selected->parent()->rowCount())
        return;
    MoveTo(selected, selected->row() + 1);
}

// The row counts after the node has been taken out, which suits both directions: moving B in A, B,
// C to row 2 leaves A, C and then gives A, C, B. takeRow hands over the node with its children
// intact, so the pointer stays valid.
void TfrmAdvStyleSet::MoveTo(TStyleNode* node, int row)
{
    busy_ = true;
    QStandardItem* parent = node->parent();
    const QList<QStandardItem*> taken = parent->takeRow(node->row());
    parent->insertRow(row, taken);
    busy_ = false;
    // The view forgets that a set was expanded once its row is taken out.
    tvStyles->expand(node->index());
    MarkChanged();
    Select(node);
    // Called directly so that fields and buttons are refreshed even if Select finds the node
    // already current and no signal comes.
    NodeSelected(node);
}

void TfrmAdvStyleSet::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    PlaceControls();
}

void TfrmAdvStyleSet::ShowHandlerError(const std::string& message)
{
    if (!OnMessage) {
        ShowErrorMessage(message);
        return;
    }
    int result = 0;
    OnMessage("", message, mtError, TMsgDlgButtons{mbOK}, 0, mbOK, result, this);
}

// The tree box takes 45 % of the width; under the tree two rows of buttons each a third of the
// tree's width, the lower row centred 8 pixels above the bottom. The fields stand in rows of
// label and control on the right, the sample below them.
void TfrmAdvStyleSet::PlaceControls()
{
    const int w = width();
    const int h = height();
    // At the initial 505 by 313 the tree box is 227 wide, the tree 211 and each button 70. The
    // button rows start at 251 and 280, and the lower one begins at 43.
    const int treeBox = w * 45 / 100;
    pnlTree->setGeometry(0, 0, treeBox, h);
    pnlEdit->setGeometry(treeBox, 0, w - treeBox, h);

    const int treeWidth = std::max(0, treeBox - 16);
    const int buttonWidth = treeWidth / 3;
    const int lowerTop = h - 8 - kStyleSetButtonHeight;
    const int upperTop = lowerTop - 4 - kStyleSetButtonHeight;
    tvStyles->setGeometry(8, 8, treeWidth, std::max(0, upperTop - 8 - 8));
    btnAddGroup->setGeometry(8, upperTop, buttonWidth, kStyleSetButtonHeight);
    btnAddStyle->setGeometry(8 + buttonWidth, upperTop, buttonWidth, kStyleSetButtonHeight);
    btnDelete->setGeometry(8 + 2 * buttonWidth, upperTop, buttonWidth, kStyleSetButtonHeight);
    const int lowerLeft = 8 + (treeWidth - 2 * buttonWidth) / 2;
    btnMoveUp->setGeometry(lowerLeft, lowerTop, buttonWidth, kStyleSetButtonHeight);
    btnMoveDown->setGeometry(lowerLeft + buttonWidth, lowerTop, buttonWidth, kStyleSetButtonHeight);

    const int editWidth = pnlEdit->width();
    const int controlWidth = std::max(0, editWidth - kStyleSetLabelColumn - 8);
    pnlCaption->setGeometry(0, 8, editWidth, kStyleSetRowHeight);
    const auto placeRow = [&](QLabel* label, QWidget* control, int top, int controlW) {
        control->setGeometry(kStyleSetLabelColumn, top, controlW, kStyleSetControlHeight);
        // The label must take its natural height first, because the next line uses it to centre
        // the label on its control.
        label->adjustSize();
        label->move(0, top + (kStyleSetControlHeight - label->height()) / 2);
    };
    placeRow(lblCaption, edtCaption, 0, controlWidth);
    const int styleTop = 8 + kStyleSetRowHeight;
    pnlStyle->setGeometry(0, styleTop, editWidth, std::max(0, h - styleTop));
    placeRow(lblColor, cmbColor, 0, controlWidth);
    placeRow(lblPointStyle, cmbPointStyle, kStyleSetRowHeight, controlWidth);
    placeRow(lblLineStyle, cmbLineStyle, 2 * kStyleSetRowHeight, controlWidth);
    const double scale = ScreenMetrics().PixelsPerInch / 96.0;
    placeRow(lblWidth, edtWidth, 3 * kStyleSetRowHeight, ScaledRound(scale, 49));
    // Replaces the fixed row height from placeRow with a scaled one. The up-down placed next
    // copies the edit's position and height, so this has to come before it.
    edtWidth->resize(edtWidth->width(), ScaledRound(scale, 21));
    udWidth->setGeometry(edtWidth->x() + edtWidth->width(), edtWidth->y(), 17, edtWidth->height());
    placeRow(lblFillStyle, cmbFillStyle, 4 * kStyleSetRowHeight, controlWidth);
    placeRow(lblCustomText, edtCustomText, 5 * kStyleSetRowHeight, ScaledRound(scale, 49));
    // Shares its row with the custom text; the constructor hides the index field, so the two do
    // not show on top of each other.
    placeRow(lblIndex, edtIndex, 5 * kStyleSetRowHeight, ScaledRound(scale, 49));
    const int sampleTop = 6 * kStyleSetRowHeight + 4;
    // At the initial size the style panel is 275 high and the sample starts at 184, which leaves
    // it 83. The lower bound of 0 avoids a negative height in a small window.
    Sample->setGeometry(kStyleSetLabelColumn, sampleTop, controlWidth,
                        std::max(0, pnlStyle->height() - sampleTop - 8));
}

} // namespace tarn
