/*
 * Builds the host's main window and turns button clicks and menu choices into session calls, then
 * redraws what a call may have changed. The table stores nothing but the references in its first
 * column: ShowRow looks each one up in the session's workbook and fills the other columns from
 * there. Requests that work on a cell select it in the session first, because the call itself does
 * not name it. Session calls run inside Guarded, so a flag set as the last step of such a block
 * tells whether the work got through. Closing runs from closeEvent through MayClose to the save
 * methods, which report success as a bool.
 */
#include "tools/host/HostWindow.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "tools/host/HostSession.h"
#include "widgets/TarnAdvMessageDlg.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <exception>
#include <stdexcept>

namespace tarn {

namespace {

// The order must match the header labels set in the constructor; hcCount stays last because it
// gives the number of columns.
enum THostColumn { hcRef, hcKind, hcScale, hcQuantity, hcTakeoff, hcCount };

// The takeoff text in one line of the table: its line breaks shown as " | ".
QString WindowTakeoffText(const std::string& takeoff)
{
    // Works on a copy for display, so the workbook's text keeps its line breaks. A lone CR or LF
    // is not replaced.
    QString text = ToQString(takeoff);
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" | "));
    return text;
}

} // namespace

THostWindow::THostWindow(THostSession& session, int rows, QWidget* parent)
    : QMainWindow(parent), session_(session)
{
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    buttonRow_ = new QWidget(central);
    // Constructing the layout with buttonRow_ installs it there, which AddButton relies on; the
    // row must therefore exist before the first AddButton call.
    auto* buttons = new QHBoxLayout(buttonRow_);
    buttons->setContentsMargins(0, 0, 0, 0);
    AddButton(tr("Count"), [this] { TakeoffClicked("digitize_Count"); });
    AddButton(tr("Cont. Ln."), [this] { TakeoffClicked("digitize_ContLen"); });
    AddButton(tr("Sec. Ln."), [this] { TakeoffClicked("digitize_SecLen"); });
    AddButton(tr("Area"), [this] { TakeoffClicked("digitize_Area"); });
    AddButton(tr("Scale"), [this] { ScaleClicked(); });
    AddButton(tr("Open Drawing"), [this] { OpenDrawingClicked(); });
    AddButton(tr("Manage Drawings"), [this] { ManageDrawingsClicked(); });
    AddButton(tr("Print"), [this] { PrintClicked(); });
    AddButton(tr("Setup"), [this] { SetupClicked(); });
    AddButton(tr("Update Check"), [this] { UpdateCheckClicked(); });
    // The stretch comes after the last button and takes the spare width, which keeps the buttons
    // together at the left.
    buttons->addStretch();
    layout->addWidget(buttonRow_);

    table_ = new QTableWidget(0, hcCount, central);
    table_->setHorizontalHeaderLabels(
        {tr("Cell"), tr("Kind"), tr("Scale"), tr("Quantity"), tr("Takeoff")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->horizontalHeader()->setMinimumSectionSize(72);
    for (int i = 0; i < rows; ++i) {
        table_->insertRow(i);
        // References start at row 2 of the sheet: i = 0 gives Sheet1!$B$2, and with 20 rows the
        // last is Sheet1!$B$21.
        table_->setItem(i, hcRef, new QTableWidgetItem(QStringLiteral("Sheet1!$B$%1").arg(i + 2)));
    }
    layout->addWidget(table_);
    setCentralWidget(central);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open Workbook..."), QKeySequence::Open, this,
                    [this] { OpenWorkbookAsked(); });
    file->addAction(tr("&Save Workbook"), QKeySequence::Save, this, [this] { SaveWorkbook(); });
    file->addAction(tr("Save Workbook &As..."), QKeySequence::SaveAs, this,
                    [this] { SaveWorkbookAs(); });
    file->addSeparator();
    file->addAction(tr("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    resize(1100, 620);
    // The session may already hold a workbook, so its cells and file name are shown before the
    // first row is selected.
    Refresh();
    SelectRow(0);
}

void THostWindow::AddButton(const QString& caption, std::function<void()> action)
{
    auto* button = new QPushButton(caption, buttonRow_);
    // The caption doubles as the object name, which is what Button searches for; two buttons with
    // one caption could not be told apart there.
    button->setObjectName(caption);
    connect(button, &QPushButton::clicked, this, [action = std::move(action)] { action(); });
    buttonRow_->layout()->addWidget(button);
}

QPushButton* THostWindow::Button(const QString& caption) const
{
    return buttonRow_->findChild<QPushButton*>(caption);
}

int THostWindow::RowOf(const std::string& ref) const
{
    // Compares the exact text and returns the first match, or -1. Every row needs an item in the
    // reference column, so code that inserts a row must set that item at once.
    for (int row = 0; row < table_->rowCount(); ++row)
        if (table_->item(row, hcRef)->text() == ToQString(ref))
            return row;
    return -1;
}

void THostWindow::Refresh()
{
    // Rows are added but never removed. After another workbook is opened, a reference it lacks
    // keeps its row and shows blank quantity and takeoff columns. A reference listed twice gets a
    // single row.
    for (const THostCell& cell : session_.Workbook().Cells)
        if (RowOf(cell.Ref) < 0) {
            const int row = table_->rowCount();
            table_->insertRow(row);
            table_->setItem(row, hcRef, new QTableWidgetItem(ToQString(cell.Ref)));
        }
    for (int row = 0; row < table_->rowCount(); ++row)
        ShowRow(row);
    for (const int column : {hcRef, hcKind, hcScale, hcQuantity})
        table_->resizeColumnToContents(column);
    UpdateTitle();
}

void THostWindow::ShowRow(int row)
{
    // The reference column is the key and is left alone; the other four get new items. Display is
    // asked only for a cell with a takeoff text, otherwise the default display is shown. A cell
    // without such a text still shows its quantity, while a reference with no cell shows none.
    const std::string ref = FromQString(table_->item(row, hcRef)->text());
    const THostCell* cell = session_.Workbook().Find(ref);
    THostCellDisplay display;
    if (cell != nullptr && !cell->Takeoff.empty())
        display = session_.Display(*cell);
    const auto set = [&](int column, const QString& text) {
        auto* item = new QTableWidgetItem(text);
        if (column == hcQuantity)
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // The table takes ownership of the item and deletes the one it replaces.
        table_->setItem(row, column, item);
    };
    set(hcKind, ToQString(display.Kind));
    set(hcScale, ToQString(display.Scale));
    set(hcQuantity, cell != nullptr ? ToQString(FloatToStr(cell->Quantity)) : QString());
    set(hcTakeoff, cell != nullptr ? WindowTakeoffText(cell->Takeoff) : QString());
}

std::string THostWindow::SelectedRef() const
{
    if (table_->rowCount() == 0)
        return {};
    // Qt reports -1 when no row is current; row 0 then stands in, which exists because the empty
    // table was handled above.
    const int row = table_->currentRow() >= 0 ? table_->currentRow() : 0;
    return FromQString(table_->item(row, hcRef)->text());
}

void THostWindow::SelectRow(int row)
{
    table_->selectRow(row);
}

void THostWindow::ShowHandlerError(const std::string& message)
{
    QMessageBox box(QMessageBox::Warning, windowTitle(), QString::fromUtf8(message.c_str()),
                    QMessageBox::Ok, this);
    box.setProperty("tarnMessage", box.text());
    ExecModal(box);
}

void THostWindow::TakeoffClicked(const std::string& member)
{
    Guarded([&] {
        // The reference is read once, so the row redrawn afterwards is the one the request started
        // on, even if the selection has moved meanwhile. Just this row is redrawn, and the
        // quantity column is fitted to the new number.
        const std::string ref = SelectedRef();
        session_.SelectCell(ref);
        session_.Takeoff(member);
        ShowRow(RowOf(ref));
        table_->resizeColumnToContents(hcQuantity);
    });
}

void THostWindow::ScaleClicked()
{
    Guarded([&] {
        session_.SelectCell(SelectedRef());
        session_.Call("digitize_Scale");
        // The whole table is redrawn, since the request may change more cells than the selected
        // one.
        Refresh();
    });
}

void THostWindow::OpenDrawingClicked()
{
    Guarded([&] {
        session_.Call("digitize_OpenDwgFile");
        Refresh();
    });
}

void THostWindow::ManageDrawingsClicked()
{
    Guarded([&] {
        const std::string ref = SelectedRef();
        const THostCell* cell = session_.Workbook().Find(ref);
        session_.SelectCell(ref);
        // The argument is true when the selected row has no takeoff yet, either because the
        // workbook has no such cell or because its text is empty.
        session_.Call("digitize_ManageDrawings",
                      {TVariant::Bool(cell == nullptr || cell->Takeoff.empty())});
        Refresh();
    });
}

void THostWindow::PrintClicked()
{
    Guarded([&] {
        session_.SelectCell(SelectedRef());
        session_.Print();
    });
}

void THostWindow::SetupClicked()
{
    Guarded([&] { session_.Call("digitize_Setup"); });
}

void THostWindow::UpdateCheckClicked()
{
    Guarded([&] { session_.Call("UpdateCheck"); });
}

QString THostWindow::AskWorkbookFile(bool save)
{
    QFileDialog dialog(this, save ? tr("Save Workbook") : tr("Open Workbook"), QString(),
                       tr("Workbooks (*.json);;All files (*)"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, opening demands an existing file.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (ExecModal(dialog) != QDialog::Accepted)
        return {};
    // value(0) gives an empty string for an empty list, which callers treat like a cancelled
    // dialog.
    return dialog.selectedFiles().value(0);
}

void THostWindow::OpenWorkbookAsked()
{
    const QString file = AskWorkbookFile(false);
    if (file.isEmpty())
        return;
    Guarded([&] {
        session_.OpenWorkbook(FromQString(file));
        Refresh();
    });
}

bool THostWindow::SaveWorkbook()
{
    // A workbook without a file has to be given a name first, so Save turns into Save As and
    // passes on its result.
    if (session_.WorkbookFile().empty())
        return SaveWorkbookAs();
    bool saved = false;
    Guarded([&] {
        session_.SaveWorkbook();
        // Reached only when the save did not throw; after a failure the caller sees false, and
        // MayClose keeps the window open.
        saved = true;
    });
    return saved;
}

bool THostWindow::SaveWorkbookAs()
{
    const QString file = AskWorkbookFile(true);
    if (file.isEmpty())
        return false;
    bool saved = false;
    Guarded([&] {
        session_.SaveWorkbook(FromQString(file));
        // The title follows the session's file name, so it is updated after the save; a failed
        // save skips this and leaves the old title.
        UpdateTitle();
        saved = true;
    });
    return saved;
}

bool THostWindow::MayClose()
{
    // Starts as true so that a comparison that fails still leads to the question instead of
    // closing without one.
    bool changed = true;
    Guarded([&] { changed = session_.WorkbookChanged(); });
    if (!changed)
        return true;
    const std::string& file = session_.WorkbookFile();
    const QString name =
        file.empty() ? tr("the new workbook") : QFileInfo(ToQString(file)).fileName();
    TTarnAdvMessageDlg box(this);
    switch (box.TarnMessageDlg(FromQString(windowTitle()),
                               FromQString(tr("Save changes to %1?").arg(name)), mtConfirmation,
                               mbYesNoCancel, 0, mbYes)) {
    case mrYes:
        // Yes closes the window only if the save succeeded: a failed write or a cancelled file
        // dialog returns false and the window stays.
        return SaveWorkbook();
    case mrNo:
        return true;
    // Cancel, or any result other than Yes and No, keeps the window open.
    default:
        return false;
    }
}

void THostWindow::closeEvent(QCloseEvent* event)
{
    if (MayClose())
        event->accept();
    else
        event->ignore();
}

void THostWindow::UpdateTitle()
{
    // Shows the file name without its folder. Message boxes of this window use the title as their
    // caption, so they change with it.
    const std::string& file = session_.WorkbookFile();
    setWindowTitle(file.empty()
                       ? tr("Takeoff Host")
                       : tr("Takeoff Host - %1").arg(QFileInfo(ToQString(file)).fileName()));
}

} // namespace tarn
