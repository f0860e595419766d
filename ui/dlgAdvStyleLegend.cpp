/*
 * Builds a scrolling column of style samples that grows as new styles turn up. RefreshStyles steps
 * through the cell list to learn which styles are used and selects each new one in the style set,
 * and AddRow then reads its look from that selection. rows_ and shown_ grow together, so the same
 * index means the same style in both. A row keeps the look it was made with; to show an edited
 * style, call ClearRows and then RefreshStyles. Without a style set RefreshStyles does nothing.
 */
#include "ui/dlgAdvStyleLegend.h"

#include "Components/oem/TarnStrings.h"
#include "model/CustomCellList.h"
#include "model/CustomStyleSet.h"
#include "platform/qt/QtConvert.h"
#include "ui/TarnStyleExample.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <QScrollArea>
#include <algorithm>

namespace tarn {

namespace {

constexpr int kLegendRowBorder = 4;

} // namespace

TdlgAdvStyleLegend::TdlgAdvStyleLegend(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Style Legend");
    BorderStyle = bsSizeToolWin;
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);
    setModal(false);
    resize(331, 187);
    setMinimumSize(300, 160);
    PosSaver->DefaultCenter = false;
    PosSaver->DefaultWidth = 300;
    PosSaver->DefaultHeight = 160;
    SetINISection("Style Legend");
    AlignButtonPanelBottom(49);

    sbLegend = new QScrollArea(pnlDlgMain);
    sbLegend->setFrameShape(QFrame::NoFrame);
    // The host widget follows the width of the scroll area, while the minimum height set in AddRow
    // makes it taller than the view and brings up the vertical scroll bar.
    sbLegend->setWidgetResizable(true);
    sbLegend->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    rowsHost_ = new QWidget;
    rowsHost_->setAutoFillBackground(true);
    sbLegend->setWidget(rowsHost_);
    rowsHost_->installEventFilter(this);
    SetAlign(sbLegend, alClient);

    btnOK->setText("Close");
    // With no modal result on the button, the click is left to btnCloseClick, which lets
    // OnCloseDialog take the place of closing.
    btnOK->SetModalResult(mrNone);
    btnCancel->hide();
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnCloseClick(); }); });
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
    btnOK->move((pnlButtons->width() - btnOK->width()) / 2, btnOK->y());
    // The centring must come after pnlButtonsResize, which lays out the buttons its own way. A
    // panel of 300 and a button of 80 put Close at x = 110.
    pnlButtons->OnResize = [this](TObject* sender) {
        pnlButtonsResize(sender);
        btnOK->move((pnlButtons->width() - btnOK->width()) / 2, btnOK->y());
    };
}

TdlgAdvStyleLegend::~TdlgAdvStyleLegend()
{
    // Both hooks hold this pointer: the panel is destroyed later than this body runs, and the
    // style set may outlive the legend. Left in place, either could call into a destroyed form.
    pnlButtons->OnResize = nullptr;
    SetStyleset(nullptr);
}

// The old set's notification is removed before the pointer changes, so a set no longer used cannot
// clear styleset_ when it is destroyed. Rows already shown stay as they are.
void TdlgAdvStyleLegend::SetStyleset(TTarnCustomStyleSet* styleset)
{
    if (styleset_ != nullptr)
        styleset_->RemoveFreeNotification(this);
    styleset_ = styleset;
    if (styleset_ != nullptr)
        styleset_->FreeNotification(this, [this] { styleset_ = nullptr; });
}

// Rows span the scroll box's width.
bool TdlgAdvStyleLegend::eventFilter(QObject* watched, QEvent* event)
{
    // The rows have fixed positions and no layout, so their width is carried over by hand; their
    // height and top stay.
    if (watched == rowsHost_ && event->type() == QEvent::Resize)
        for (QWidget* row : rows_)
            row->resize(rowsHost_->width(), row->height());
    return TdlgAdvBasePanelNP::eventFilter(watched, event);
}

void TdlgAdvStyleLegend::btnCloseClick()
{
    if (OnCloseDialog)
        OnCloseDialog(this);
    else
        close();
}

void TdlgAdvStyleLegend::RefreshStyles(TTarnCustomCellList* cellList)
{
    if (cellList == nullptr || styleset_ == nullptr)
        return;
    // A cell is read through the list's current cell and a style through the set's selected style.
    // The loop moves both, so they are noted here and put back at the end.
    const int selectedStyle = styleset_->StyleIndex();
    const int currentCell = cellList->CellIndex();
    for (int i = 0; i < cellList->Count(); ++i) {
        int style = 0;
        try {
            cellList->SetCellIndex(i);
            style = cellList->Style();
        } catch (const std::exception&) {
            continue; // an unreadable item has no style to show
        }
        // shown_ lasts from one call to the next, so a later refresh adds rows just for new
        // styles. Cells with styles 11, 1, 11 give two rows, 11 and then 1.
        if (std::find(shown_.begin(), shown_.end(), style) != shown_.end())
            continue;
        styleset_->SetStyleIndex(style);
        AddRow(style);
        shown_.push_back(style);
    }
    styleset_->SetStyleIndex(selectedStyle);
    try {
        // If the former cell cannot be selected again, the list is left at index -1 rather than on
        // the last cell visited.
        cellList->SetCellIndex(currentCell);
    } catch (const std::exception&) {
        cellList->SetCellIndex(-1);
    }
    rowsHost_->update();
}

// Reads the look from the style selected in styleset_, so the caller must select styleIndex first;
// the number itself is just recorded on the row.
void TdlgAdvStyleLegend::AddRow(int styleIndex)
{
    // With a height of 74 and a gap of 5 the rows start at 0, 79, 158. The host's minimum height
    // ends at the last row's bottom, 232 for three rows.
    const int top = rows_.empty() ? 0 : rows_.back()->y() + rows_.back()->height() + RowGap;
    auto* row = new TTarnAdvGroupBox(rowsHost_);
    row->SetBorder(false);
    row->SetBorderWidth(kLegendRowBorder);
    row->setProperty("styleIndex", styleIndex);
    row->setGeometry(0, top, rowsHost_->width(), RowHeight);

    auto* sample = new TTarnStyleExample(row);
    sample->resize(SampleWidth, sample->height());
    SetAlign(sample, alLeft);
    sample->FillStyle = styleset_->FillStyle();
    sample->LineColor = styleset_->LineColor();
    sample->LineStyle = styleset_->LineStyle();
    sample->LineWidth = styleset_->LineWidth();
    sample->PointStyle = styleset_->PointStyle();
    sample->PointText = styleset_->PointText();
    sample->OnPaint = [sample](TObject*) { sample->PaintStyle(); };

    auto* namePanel = new TTarnAdvGroupBox(row);
    namePanel->SetBorder(false);
    namePanel->SetBorderWidth(kLegendRowBorder);
    SetAlign(namePanel, alClient);
    auto* name = new QLabel(ToQString(Trim(styleset_->StyleName())), namePanel);
    name->setWordWrap(true);
    name->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    SetAlign(name, alClient);

    row->show();
    rows_.push_back(row);
    rowsHost_->setMinimumHeight(top + RowHeight);
    AlignControls(row);
}

// The rows are deleted at once together with their samples and labels, so pointers taken earlier
// from Rows or RowSample are no longer valid.
void TdlgAdvStyleLegend::ClearRows()
{
    for (QWidget* row : rows_)
        delete row;
    rows_.clear();
    shown_.clear();
    rowsHost_->setMinimumHeight(0);
}

std::string TdlgAdvStyleLegend::ShownStyles() const
{
    std::string text;
    for (int style : shown_)
        text += std::to_string(style) + ";";
    return text;
}

std::vector<QWidget*> TdlgAdvStyleLegend::Rows() const
{
    return rows_;
}

TTarnStyleExample* TdlgAdvStyleLegend::RowSample(int row) const
{
    return rows_.at(static_cast<size_t>(row))->findChild<TTarnStyleExample*>();
}

// The label sits inside the inner name panel; findChild searches the row's children at all depths
// and so reaches it. A row number outside the list throws std::out_of_range.
std::string TdlgAdvStyleLegend::RowCaption(int row) const
{
    return FromQString(rows_.at(static_cast<size_t>(row))->findChild<QLabel*>()->text());
}

} // namespace tarn
