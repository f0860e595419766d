/*
 * Shows a grid of fill patterns, takes the one the user clicks and draws it as a sample in the
 * button panel. A left click runs from lastMouse_ through CellAt and FillStyleOfCell to
 * SetFillPattern, which stores the number and asks for a repaint of the sample. Painting and hit
 * testing divide the box into cells with the same integer division, so they must be changed
 * together. Two posted messages redraw the sample after the form is shown.
 */
#include "ui/dlgAdvFillStyle.h"

#include "display/PostedMessage.h"
#include "model/StyleExample.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/qt/QtConvert.h"
#include "ui/DialogParts.h"
#include "ui/PaintBox.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <QPainter>

namespace tarn {

namespace {

// Serves both as the highest style number and as the index of the last filled cell, which holds
// style 0.
constexpr int kLastFillStyle = 53;
constexpr int kFirstBlankCell = 54;
constexpr int kPendingPasses = 100;

} // namespace

TdlgAdvFillStyle::TdlgAdvFillStyle(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Select Fill Pattern");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    resize(420, 296);
    PosSaver->DefaultWidth = 428;
    PosSaver->DefaultHeight = 327;

    PaintBox1 = new TPaintBox(pnlDlgMain);
    PaintBox1->OnPaint = [this](QPainter& p) { PaintGrid(p); };
    PaintBox1->OnMouseDown = [this](Qt::MouseButton, QPoint pos) { lastMouse_ = pos; };
    // The choice is made on release, at the release position, and only for the left button.
    PaintBox1->OnMouseUp = [this](Qt::MouseButton button, QPoint pos) {
        lastMouse_ = pos;
        if (button == Qt::LeftButton)
            Guarded([this] { PaintBox1Click(); });
    };
    lblSelected = new QLabel("Selected:", pnlButtons);
    Panel2 = new QFrame(pnlButtons);
    Panel2->setFrameShape(QFrame::Box);
    Panel2->setLineWidth(1);
    PaintBox2 = new TPaintBox(Panel2);
    PaintBox2->OnPaint = [this](QPainter& p) { PaintSample(p); };

    setTabOrder(btnOK, btnCancel);
    SetINISection("Fill Style Dialog");
    SetUseINI(true);
    AlignControls(this);
    PlaceGrid();
    pnlButtonsResize(pnlButtons);
}

void TdlgAdvFillStyle::SetFillPattern(int pattern)
{
    fillPattern_ = pattern;
    PaintBox2->update();
}

// Cells run one behind the style numbers: cell 0 gives 1, cell 1 gives 2 and cell 52 gives 53.
// Cell 53 wraps to style 0, and from 54 on there is no style.
std::optional<int> TdlgAdvFillStyle::FillStyleOfCell(int cell)
{
    if (cell == 0)
        return 1;
    if (cell >= 1 && cell <= 52)
        return cell + 1;
    if (cell == kLastFillStyle)
        return 0;
    return std::nullopt;
}

std::optional<int> TdlgAdvFillStyle::CellAt(QPoint pos) const
{
    const int w = PaintBox1->width() / GridColumns;
    const int h = PaintBox1->height() / GridRows;
    // Negative positions must be caught before dividing, since -1 / w is 0 and would count as the
    // first column. The size test prevents a division by zero.
    if (w <= 0 || h <= 0 || pos.x() < 0 || pos.y() < 0)
        return std::nullopt;
    const int col = pos.x() / w;
    const int row = pos.y() / h;
    // Integer division can leave a strip of spare pixels at the right and bottom; a click there
    // falls past the last cell.
    if (col >= GridColumns || row >= GridRows)
        return std::nullopt;
    return row * GridColumns + col;
}

QRect TdlgAdvFillStyle::CellFillRect(int cell) const
{
    const int w = PaintBox1->width() / GridColumns;
    const int h = PaintBox1->height() / GridRows;
    const int col = cell % GridColumns;
    const int row = cell / GridColumns;
    // Leaves out the grid line at the cell's left and top: with w = 50, column 2 fills 101 to 149,
    // between the lines at 100 and 150.
    return {col * w + 1, row * h + 1, w - 1, h - 1};
}

void TdlgAdvFillStyle::PaintBox1Click()
{
    const std::optional<int> cell = CellAt(lastMouse_);
    if (!cell)
        return;
    const std::optional<int> fill = FillStyleOfCell(*cell);
    if (!fill)
        return;
    SetFillPattern(*fill);
}

void TdlgAdvFillStyle::PaintGrid(QPainter& painter)
{
    const int width = PaintBox1->width();
    const int height = PaintBox1->height();
    const int w = width / GridColumns;
    const int h = height / GridRows;
    // Besides having nothing to draw, a step of 0 would keep the line loops below from ending.
    if (w <= 0 || h <= 0)
        return;
    TPainterCanvas canvas(painter);
    canvas.Brush = TBrush{clWhite, bsSolid};
    canvas.FillRect({0, 0, width, height});
    canvas.Pen = TPen{clBlack, 1, psSolid, pmCopy};
    for (int y = 0; y < height; y += h) {
        canvas.MoveTo(0, y);
        canvas.LineTo(8 * w, y);
    }
    for (int x = 0; x < width; x += w) {
        canvas.MoveTo(x, 0);
        // The line at 7 * w stops above the last row, so no divider is drawn between the blank
        // cells there.
        canvas.LineTo(x, x == 7 * w ? 6 * h - 1 : 7 * h);
    }
    // Each cell below kFirstBlankCell has a style, so the optional always holds a value here.
    for (int cell = 0; cell < kFirstBlankCell; ++cell)
        FillStyleRect(canvas, FromQRect(CellFillRect(cell)), *FillStyleOfCell(cell), clBlack);
    canvas.Brush = TBrush{FromQColor(pnlButtons->palette().color(QPalette::Window)), bsSolid};
    for (int cell = kFirstBlankCell; cell < GridColumns * GridRows; ++cell) {
        const QRect r = CellFillRect(cell);
        // Grows the cell's inner area to cover the grid lines around it. QRect::right() and
        // bottom() are the last pixels inside, hence 2 more on those sides against 1 on the
        // others.
        canvas.FillRect({r.left() - 1, r.top() - 1, r.right() + 2, r.bottom() + 2});
    }
}

void TdlgAdvFillStyle::PaintSample(QPainter& painter)
{
    // A pattern outside 0 to 53 leaves the sample undrawn. A valid one uses LineColor, while the
    // grid is drawn in black.
    if (fillPattern_ < 0 || fillPattern_ > kLastFillStyle)
        return;
    TPainterCanvas canvas(painter);
    FillStyleRect(canvas, {0, 0, PaintBox2->width(), PaintBox2->height()}, fillPattern_, LineColor);
}

void TdlgAdvFillStyle::PlaceGrid()
{
    const QRect area = pnlDlgMain->contentsRect();
    PaintBox1->setGeometry(area.left() + 8, area.top() + 8, std::max(0, area.width() - 12),
                           std::max(0, area.height() - 16));
}

void TdlgAdvFillStyle::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBasePanelNP::resizeEvent(event);
    PlaceGrid();
    if (isVisible())
        PaintBox2->update();
}

void TdlgAdvFillStyle::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // The panel can be resized by the base constructor or before the sample's widgets are created.
    if (Panel2 == nullptr)
        return;
    const int top = btnCancel->y() + btnCancel->height() + 16;
    lblSelected->adjustSize();
    lblSelected->move((pnlButtons->width() - 72) / 2, top - lblSelected->height() - 2);
    // The sample takes the height left under Cancel: if Cancel ends at 80 in a panel 200 high, the
    // top is 96 and the height 200 - 16 - 96 = 88.
    Panel2->setGeometry((pnlButtons->width() - 72) / 2, top, 72,
                        std::max(0, pnlButtons->height() - 16 - top));
    PaintBox2->setGeometry(Panel2->contentsRect());
}

void TdlgAdvFillStyle::showEvent(QShowEvent* event)
{
    TdlgAdvBasePanelNP::showEvent(event);
    // Posted rather than handled here, so that showing can finish first.
    PostMessage(this, ShownMessage, 0, 0);
}

// The sample is drawn once more after the form has settled: the shown message lets the
// pending events run, then posts the sample message.
bool TdlgAdvFillStyle::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(ShownMessage)) {
        // Other events, clicks in the grid included, are handled inside this loop, so the pattern
        // may change before the sample message is posted.
        for (int i = 0; i < kPendingPasses; ++i)
            ProcessMessages();
        PostMessage(this, SampleMessage, 0, 0);
        return true;
    }
    if (event->type() == TPostedMessage::EventType(SampleMessage)) {
        // The pattern is checked when the message arrives, and repaint draws at once where update
        // would only queue a paint.
        if (fillPattern_ >= 0 && fillPattern_ <= kLastFillStyle)
            PaintBox2->repaint();
        return true;
    }
    return TdlgAdvBasePanelNP::event(event);
}

} // namespace tarn
