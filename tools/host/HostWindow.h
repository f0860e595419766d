#pragma once
// THostWindow: the host's window mode, a small stand-in for the spreadsheet. A table of cells
// (reference, kind, scale, quantity, takeoff text) and one button per request the add-in
// offers. A request works on the selected row's cell; an accepted takeoff stores the quantity
// and the cell's takeoff text in the workbook, and the kind and scale shown come from
// IsSirvellaCell on that text. Every button's request goes through the session as a script's
// call does, so the workbook follows what the request changed (a cell rescaled, a drawing
// turned with its takeoff). Closing the window (File > Exit or the close box) with changes
// a save would write asks whether to save them first.

#include "widgets/HandlerGuard.h"

#include <QMainWindow>

#include <functional>
#include <string>

class QPushButton;
class QTableWidget;

namespace tarn {

class THostSession;

class THostWindow : public QMainWindow, public THandlerHost {
    Q_OBJECT
public:
    // Rows for the references Sheet1!$B$2 .. Sheet1!$B$<rows + 1>, then the workbook's other
    // cells. The session must outlive the window.
    explicit THostWindow(THostSession& session, int rows = 20, QWidget* parent = nullptr);

    // Shows the workbook's cells again (after a workbook was opened).
    void Refresh();
    // The reference of the selected row; the first row when none is selected, empty for an
    // empty table.
    std::string SelectedRef() const;
    void SelectRow(int row);

    QTableWidget* Table() const { return table_; }
    // The button of a caption ("Count", "Open Drawing", ...); nullptr for none.
    QPushButton* Button(const QString& caption) const;

    // The requests the buttons run.
    void TakeoffClicked(const std::string& member);
    void ScaleClicked();
    void OpenDrawingClicked();
    void ManageDrawingsClicked();
    void PrintClicked();
    void SetupClicked();
    void UpdateCheckClicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void AddButton(const QString& caption, std::function<void()> action);
    void ShowRow(int row);
    int RowOf(const std::string& ref) const;
    // A failed request is shown in a warning box captioned with the window's title.
    void ShowHandlerError(const std::string& message) override;
    // The file chosen in a workbook file dialog; empty when cancelled.
    QString AskWorkbookFile(bool save);
    void OpenWorkbookAsked();
    // True when the workbook was saved.
    bool SaveWorkbook();
    bool SaveWorkbookAs();
    // Asks "Save changes to ...?" when the workbook changed; false when the window stays.
    bool MayClose();
    void UpdateTitle();

    THostSession& session_;
    QTableWidget* table_ = nullptr;
    QWidget* buttonRow_ = nullptr;
};

} // namespace tarn
