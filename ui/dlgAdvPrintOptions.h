#pragma once
// TdlgAdvPrintOptions: the number format, legend and PDF options of the printed page. The
// preview creates it, fills the properties, runs it modally and reads them after OK.

#include "widgets/dlgAdvBasePanelNP.h"

class QLabel;

namespace tarn {

class TTarnAdvComboBox;
class TTarnAdvEdit;
class TTarnAdvOfficeCheckBox;
class TTarnAdvOfficeRadioGroup;
class TTarnAdvUpDown;

class TdlgAdvPrintOptions : public TdlgAdvBasePanelNP {
    Q_OBJECT
public:
    explicit TdlgAdvPrintOptions(QWidget* parent = nullptr);

    QLabel* lblDecimalPlaces;
    TTarnAdvEdit* edtDecimalPlaces;
    TTarnAdvUpDown* udDecimalPlaces;
    QLabel* lblDecimalSeparator;
    TTarnAdvComboBox* cmbDecimalSeparator;
    TTarnAdvOfficeCheckBox* cbCompressPDF;
    TTarnAdvOfficeCheckBox* cbPrintStyle2nd;
    TTarnAdvOfficeRadioGroup* rgStyleLegendLocation;

    // 1 to 4.
    int DecimalPlaces() const;
    void SetDecimalPlaces(int value);
    // The engine's separator mode: 0 the user's locale, 1 "." decimals with "," thousands,
    // 2 "," decimals with "." thousands.
    int DecimalSeparator() const;
    void SetDecimalSeparator(int value);
    bool CompressPDF() const;
    void SetCompressPDF(bool value);
    bool PrintStyle_2nd() const;
    void SetPrintStyle_2nd(bool value);
    // 0 upper left, 1 lower left, 2 upper right, 3 lower right.
    int StyleLegendLocation() const;
    void SetStyleLegendLocation(int value);
    // Pages always print as pictures.
    bool PrintMetaFiles() const { return false; }
    void SetPrintMetaFiles(bool) {}

private:
    // The legend group spans the main area inside its left offset; the check boxes follow it.
    void pnlDlgMainResize();
};

} // namespace tarn
