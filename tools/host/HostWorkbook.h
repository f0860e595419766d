#pragma once
// THostWorkbook: the host's stand-in for a workbook. It keeps what the spreadsheet add-in
// keeps: the project text and, per takeoff cell, its reference, its quantity and its takeoff
// text. The file is JSON written through Qt, so the texts keep their CR LF byte for byte:
//
//   {"format": "takeoff-host workbook", "version": 1,
//    "project": "//Drawing Data//\r\nSource=OS\r\nJob=...",
//    "cells": [{"ref": "Sheet1!$B$2", "quantity": 1250, "takeoff": "//Drawing Data//\r\n1,..."}]}
//
// The host assembles the project text from the control to save it; opening hands it and the
// cells back to the control in the order the control expects.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarn {

class THostControl;

class EHostWorkbookError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct THostCell {
    std::string Ref;
    double Quantity = 0;
    // The cell's takeoff text as DrawingData gave it.
    std::string Takeoff;
    friend bool operator==(const THostCell&, const THostCell&) = default;
};

class THostWorkbook {
public:
    std::string Project;
    std::vector<THostCell> Cells;

    // The cell of a reference; nullptr when the workbook has none.
    THostCell* Find(const std::string& ref);
    // The cell of a reference, added when missing.
    THostCell& Cell(const std::string& ref);

    // Throws EHostWorkbookError naming the file and the fault; the workbook is unchanged then.
    // A project text whose path and drawing counts promise more lines than it holds is such a
    // fault, told by the keys and their lines.
    void Read(const std::string& file);
    // Written through a temporary file, so a failed save leaves the previous file whole.
    void Write(const std::string& file) const;

    // The project text as the add-in assembles it: DefaultHeader, "PathCount=", the line
    // "//Drawing Data Part 2//", the PathData lines and DrawingInfo 0 .. DrawingCount - 1.
    static std::string AssembleProject(THostControl& control);
    // Read, then handed to the control: DefaultHeader (write) before DefaultData (write),
    // because the header empties the drawing list; ApplyDefaults; ClearCells, one Append per
    // cell, CellsLoaded. When the file cannot be read, nothing reaches the control; when the
    // control refuses it, the control gets back what it held. Either way it throws and the
    // workbook is unchanged.
    void Open(THostControl& control, const std::string& file);
    void LoadInto(THostControl& control) const;
};

} // namespace tarn
