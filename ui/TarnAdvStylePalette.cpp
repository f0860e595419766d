/*
 * Keeps a flat table in which a style belongs to the nearest group row above it, so grouping
 * depends on row order alone. The grid is filled in sequence: Clear leaves one blank row, AddGroup
 * takes that row over or appends one, AddStyle appends below, and CompleteGroups opens the first
 * group. Later, clicks arrive through CellClick and calls from code through SetSelectedStyle; both
 * use ExpandGroup to decide which rows are visible and record the outcome in selectedRow_,
 * selectedStyle_ and lastExpandedGroup_.
 */
#include "ui/TarnAdvStylePalette.h"

#include "model/StyleExample.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/qt/QtConvert.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ScreenInfo.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

namespace tarn {

namespace {

constexpr int kPaletteColumns = 4;
constexpr int kPaletteKindColumn = 2;
constexpr int kPaletteIndexColumn = 3;

} // namespace

TTarnADVStylePalette::TTarnADVStylePalette(QWidget* parent) : TAdvPanel(parent)
{
    // Sizes are scaled from 96 dpi: at 144 dpi the scale is 1.5, which gives rows of 54 and
    // columns of 96 pixels.
    const double scale = ScreenMetrics().PixelsPerInch / 96.0;
    ButtonHeight = ScaledRound(scale, 36);
    ButtonWidth = ScaledRound(scale, 64);

    Grid = new QTableWidget(1, kPaletteColumns, this);
    Grid->setFrameShape(QFrame::NoFrame);
    Grid->horizontalHeader()->hide();
    Grid->verticalHeader()->hide();
    Grid->verticalHeader()->setMinimumSectionSize(1);
    Grid->verticalHeader()->setDefaultSectionSize(ButtonHeight);
    Grid->horizontalHeader()->setDefaultSectionSize(ButtonWidth);
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Grid->setSelectionMode(QAbstractItemView::SingleSelection);
    Grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Grid->setShowGrid(false);
    Grid->setWordWrap(true);
    Grid->setIconSize(QSize(ButtonWidth - 4, ButtonHeight - 4));
    QPalette colours = Grid->palette();
    colours.setColor(QPalette::Highlight, ToQColor(HighlightColor));
    colours.setColor(QPalette::HighlightedText, Qt::white);
    Grid->setPalette(colours);
    Grid->setColumnHidden(kPaletteKindColumn, true);
    Grid->setColumnHidden(kPaletteIndexColumn, true);
    Grid->setCurrentCell(0, 0);
    connect(Grid, &QTableWidget::cellClicked, this,
            [this](int row, int) { RunHandler([&] { CellClick(row); }); });
}

void TTarnADVStylePalette::SetCell(int row, int column, const QString& text)
{
    // The grid owns the item and deletes the one it replaces. The flags leave out editing but keep
    // the cell selectable.
    auto* item = new QTableWidgetItem(text);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    Grid->setItem(row, column, item);
}

QString TTarnADVStylePalette::Cell(int row, int column) const
{
    // A cell that was never set has no item and reads as empty text, which is how AddGroup
    // recognises the blank row.
    const QTableWidgetItem* item = Grid->item(row, column);
    return item != nullptr ? item->text() : QString();
}

bool TTarnADVStylePalette::IsGroupRow(int row) const
{
    return Cell(row, kPaletteKindColumn) == "G";
}

QImage TTarnADVStylePalette::StylePicture(int row) const
{
    // Reads the image AddStyle stored under Qt::UserRole; a group row has no item in this column
    // and gives a null image.
    const QTableWidgetItem* item = Grid->item(row, 1);
    return item != nullptr ? item->data(Qt::UserRole).value<QImage>() : QImage();
}

void TTarnADVStylePalette::Clear()
{
    // Spans go first, because a group's caption cell covers two columns and its row may next hold
    // something else.
    Grid->clearSpans();
    Grid->clearContents();
    Grid->setRowCount(1);
    // Row 0 survives the row count change, so it is shown again in case it had been hidden. The
    // two bookkeeping columns also become visible here and stay so until ExpandGroup hides them.
    Grid->setRowHidden(0, false);
    for (int column = 0; column < kPaletteColumns; ++column)
        Grid->setColumnHidden(column, false);
    Grid->setCurrentCell(0, 0);
    selectedRow_ = 0;
    firstGroup_ = true;
}

void TTarnADVStylePalette::AddGroup(const std::string& caption)
{
    int row = 0;
    // One row without caption and kind is the blank row left by the constructor or Clear. The
    // first group therefore lands in row 0; with three styles in rows 1 to 3 the next group
    // becomes row 4.
    const bool emptyGrid =
        Grid->rowCount() == 1 && Cell(0, 0).isEmpty() && Cell(0, kPaletteKindColumn).isEmpty();
    if (emptyGrid) {
        firstGroup_ = true;
        lastExpandedGroup_ = 0;
    } else {
        firstGroup_ = false;
        row = Grid->rowCount();
        Grid->insertRow(row);
    }
    SetCell(row, 0, ToQString(caption));
    SetCell(row, kPaletteKindColumn, "G");
    SetCell(row, kPaletteIndexColumn, "");
    QFont bold = Grid->font();
    bold.setBold(true);
    Grid->item(row, 0)->setFont(bold);
    // The caption runs across the preview column, which a group does not use.
    Grid->setSpan(row, 0, 1, 2);
}

QImage TTarnADVStylePalette::MakeStylePicture(const TTarnStyleInfo& info) const
{
    // Measured from the live column, not from ButtonWidth, which SetPaletteWidth can change. A 64
    // by 36 cell gives a 60 by 32 picture, and the sample's far corner (59, 31) is its last pixel.
    // The lower bound of 1 keeps the image from being null in a very narrow column.
    const int columnWidth = Grid->columnWidth(1);
    QImage picture(std::max(1, columnWidth - 4), std::max(1, ButtonHeight - 4),
                   QImage::Format_RGB888);
    picture.fill(Qt::white);
    TStyleExample sample;
    sample.LineColor = info.LineColor;
    sample.PointStyle = info.PointStyle;
    sample.LineStyle = info.LineStyle;
    sample.LineWidth = info.LineWidth;
    sample.FillStyle = info.FillStyle;
    sample.PointText = info.PointText;
    sample.ScreenPixelsPerInch = ScreenMetrics().PixelsPerInch;
    TPainterCanvas canvas(picture);
    sample.PaintExample(canvas, TRect{0, 0, columnWidth - 5, ButtonHeight - 5});
    return picture;
}

void TTarnADVStylePalette::AddStyle(const std::string& caption, const TTarnStyleInfo& info)
{
    const int row = Grid->rowCount();
    Grid->insertRow(row);
    SetCell(row, 0, ToQString(caption));
    SetCell(row, kPaletteKindColumn, "S");
    SetCell(row, kPaletteIndexColumn, QString::number(info.StyleIndex));
    const QImage picture = MakeStylePicture(info);
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    // The image is kept twice: unchanged for StylePicture, and as a pixmap that the grid draws as
    // the cell's icon.
    item->setData(Qt::UserRole, picture);
    item->setData(Qt::DecorationRole, QPixmap::fromImage(picture));
    Grid->setItem(row, 1, item);
}

void TTarnADVStylePalette::CompleteGroups()
{
    // Row 0 holds the first group when filling began with AddGroup. The call also hides the
    // bookkeeping columns that Clear made visible.
    ExpandGroup(0);
}

void TTarnADVStylePalette::SetPaletteWidth(int width)
{
    ButtonWidth = width;
    resize(width, height());
    // The QPointer turns null once the holder is destroyed, so a holder that goes first is simply
    // skipped.
    if (!HolderPanel.isNull())
        HolderPanel->resize(width, HolderPanel->height());
}

void TTarnADVStylePalette::ExpandGroup(int groupRow)
{
    // The last group row passed, -1 before the first one. With groups in rows 0 and 4, expanding 4
    // hides rows 1 to 3 and shows those after 4. Styles above the first group stay visible, and a
    // groupRow that is no group row, such as -1, collapses every group. Callers record
    // lastExpandedGroup_ themselves.
    int group = -1;
    for (int row = 0; row < Grid->rowCount(); ++row) {
        if (IsGroupRow(row)) {
            group = row;
            Grid->setRowHidden(row, false);
            continue;
        }
        Grid->setRowHidden(row, group >= 0 && group != groupRow);
    }
    Grid->setColumnHidden(kPaletteKindColumn, true);
    Grid->setColumnHidden(kPaletteIndexColumn, true);
}

void TTarnADVStylePalette::CellClick(int row)
{
    // selectedRow_ is 0 after filling, so a first click on row 0 does nothing; CompleteGroups has
    // already opened that group.
    if (row == selectedRow_ || row < 0 || row >= Grid->rowCount())
        return;
    if (IsGroupRow(row)) {
        ExpandGroup(row);
        lastExpandedGroup_ = row;
        if (OnGroupSelect)
            OnGroupSelect(this);
    } else if (Cell(row, kPaletteKindColumn) == "S") {
        bool ok = false;
        const int index = Cell(row, kPaletteIndexColumn).toInt(&ok);
        selectedStyle_ = ok ? index : 0;
        if (OnStyleSelect)
            OnStyleSelect(selectedStyle_, this);
    }
    // Set after the callbacks, so they still see the previous row in SelectedRow, and a callback
    // that throws leaves the row open to another click.
    selectedRow_ = row;
}

void TTarnADVStylePalette::SetSelectedStyle(int styleIndex)
{
    // Kept even when no row carries this index. OnStyleSelect is not called from here; only
    // CellClick raises it.
    selectedStyle_ = styleIndex;
    int group = -1;
    int found = -1;
    // The search stops at the first match, so that group still names the header above it and not a
    // later one.
    for (int row = 0; row < Grid->rowCount() && found < 0; ++row) {
        if (IsGroupRow(row))
            group = row;
        else if (Cell(row, kPaletteKindColumn) == "S" &&
                 Cell(row, kPaletteIndexColumn) == QString::number(styleIndex))
            found = row;
    }
    // Painting is held back so that the rows hidden and shown in between do not flicker.
    Grid->setUpdatesEnabled(false);
    if (found >= 0 && group >= 0) {
        lastExpandedGroup_ = group;
        // Expanded before the row becomes current, so that the row is visible by then.
        ExpandGroup(group);
        Grid->setCurrentCell(found, 0);
        selectedRow_ = found;
    } else {
        ExpandGroup(lastExpandedGroup_);
    }
    Grid->setUpdatesEnabled(true);
}

void TTarnADVStylePalette::SizeCaptionColumn()
{
    const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // Room for the vertical scroll bar is set aside even when it is not showing, so its appearance
    // does not cover the previews. A grid of 250 pixels with a 64 pixel preview and a 17 pixel bar
    // leaves 169 for the caption.
    Grid->setColumnWidth(0, std::max(0, Grid->width() - Grid->columnWidth(1) - scrollBar));
}

void TTarnADVStylePalette::resizeEvent(QResizeEvent* event)
{
    TAdvPanel::resizeEvent(event);
    // The grid is placed first because SizeCaptionColumn works from its new width.
    Grid->setGeometry(contentsRect());
    SizeCaptionColumn();
}

} // namespace tarn
