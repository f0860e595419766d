#pragma once
// The takeoff engine linked to the takeoff style set: its style and scale accessors answer
// from the drawing list (the current cell when the current drawing has one, else the
// drawing), or from the selected style of the style set when UseStyles is on, and it
// receives the stored takeoff text of one cell (Append). Printing and previewing build on it.

#include "model/CustomDrawList.h"
#include "model/CustomStyleSet.h"

namespace tarn {

// Extents of all takeoffs in drawing coordinates, for the print preview.
using TOSPreviewEvent =
    std::function<void(double dMinX, double dMinY, double dMaxX, double dMaxY, TObject* Sender)>;

class TTarnAdvCustomDrawListVB : public TTarnCustomDrawList {
public:
    TTarnAdvCustomDrawListVB() = default;
    ~TTarnAdvCustomDrawListVB() override;

    // Draw every cell of the current drawing, not only the current one.
    bool AllCells() const { return fAllCells; }
    void SetAllCells(bool value) { fAllCells = value; }
    // The drawing list's entry lines, each ended by CR LF.
    std::string DrawingData() const;
    // The drawing list's style; 0 without one.
    int Style() const;
    // Raises the edit notice when the current cell's style changes.
    void SetStyle(int value);
    // Kept for the owner; the engine does not read it.
    bool UseDrawings = false;
    // Cells take their look from the style set instead of their own settings.
    bool UseStyles = false;
    // The style set (not owned); cleared when it is destroyed.
    TTarnCustomStyleSet* StyleControl() const { return fStyleControl; }
    void SetStyleControl(TTarnCustomStyleSet* value);
    TOSPreviewEvent OnPreview;

    int Units() const override;
    void SetUnits(int value) override;
    std::string Scale() const override;
    void SetScale(const std::string& value) override;
    double Factor() const override;
    void SetFactor(double value) override;
    TColor LineColor() const override;
    TVeskPointStyle PointStyle() const override;
    void SetPointStyle(TVeskPointStyle value) override;
    TPenStyle LineStyle() const override;
    void SetLineStyle(TPenStyle value) override;
    int LineWidth() const override;
    void SetLineWidth(int value) override;
    int FillStyle() const override;
    void SetFillStyle(int value) override;

    // Stores one cell's drawing data text for the cell AppendCell (its cell part, "B12"). An
    // empty buffer deletes that cell's line from the current drawing instead.
    void Append(const std::string& buffer, const std::string& AppendCell);
    // Draws nothing: the print preview of this engine draws through NewPreview.
    void Preview() override {}
    // A TTarnCellList.
    std::unique_ptr<TTarnCustomCellList> newCellList() override;
    // The drawing data text of the current cell.
    virtual std::string compressDrawing() = 0;
    bool getHidden(int iDwg) const;

    // --- Printing and the print preview ------------------------------------------------

    // The extents of the takeoffs of every drawing go to OnPreview and the result is true;
    // without any takeoff the message "Nothing to print." goes out, a close request is posted
    // to the owner (OnPostCloseRequest) and the result is false. The current drawing stays.
    bool PreviewPrep();
    // Every cell of the current drawing printed on the print canvas, with its sub-totals when
    // PrintMeasure; OnSubCalculation is taken over for the run and cleared at its end.
    void doPrintTakeoff(double OriginX, double OriginY, int lPageHeight, int iViewLeft,
                        int iViewTop, bool bRotate, double nPixelX, double nPixelY) override;
    // The current cell in printer pixels: black on a printer of two colours, its lines,
    // areas, circles, rectangles, markers and markup.
    void PrintCellTakeoff(double OriginX, double OriginY, int lPageHeight, int iViewLeft,
                          int iViewTop, bool bRotate, double nPixelX, double nPixelY,
                          TCanvas& theCanvas) override;
    // 15 divided by the drawing scale, rounded.
    int PrintPenWidth() override;
    // The style legend in theRect: one row per style and kind of takeoff used by the cells
    // of the current drawing, at StyleLegendLocation, or centred down the page when FullPage.
    void PrintStyles(TCanvas& theCanvas, const TRect& theRect, bool FullPage) override;
    // The title block: three title rows and a row of print scale, program and date.
    void PrintTitleBlock(TCanvas& theCanvas, const TRect& DrawRect, int iSpace,
                         const std::string& sScale) override;

protected:
    // Size of a printed point marker in printer pixels.
    virtual int PrintMarkerSize() const;
    // Pen width of a printed point marker in printer pixels: the line width.
    virtual int PrintMarkerPenWidth() const;
    // Points added to the print canvas's font while a marker is printed: none here.
    virtual int PrintMarkerFontRaise() const;
    // The printed sub-totals' font height against the print canvas's font: 1 here.
    virtual double PrintLabelScale() const;
    // The calculation that fits the current cell's kind (continuous or section length, area
    // with its errors shown), which reports its sub-totals through OnSubCalculation.
    void CalcSubTotals();
    // The current cell's sub-total on the print canvas, centred on its average point.
    void PrintSubTotal();
    // With UseStyles and a style set, the style set selects the current cell's style and the
    // cell takes its fill, colour, line style, width and point style (rewriting its line), so
    // the getters answer with that cell's look; otherwise nothing.
    void TakeCellStyle();
    // With UseStyles and a style set, style takes the look the set holds for the current
    // cell's style (colour, line style, width, fill and point style), as the preview and the
    // sheet draw the cell; the set's selection and the cell's line stay as they were.
    void TakeStyleSetLook(TCellDrawStyle& style) const;

private:
    bool fAllCells = false;
    TTarnCustomStyleSet* fStyleControl = nullptr;
};

// Routines the takeoff window uses on its engine.
void SetDrawListAllCells(TTarnAdvCustomDrawListVB& engine, bool value);
bool DrawingHidden(const TTarnAdvCustomDrawListVB& engine, int i);

} // namespace tarn
