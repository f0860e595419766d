// The print preview's tool buttons: printing and export, printer setup, print options,
// margins, orientation, font, rotation and border.

#include "ui/fAdvPrintPrvw.h"

#include "platform/report/ScreenCursor.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/FontConvert.h"
#include "ui/dlgAdvMargins.h"
#include "ui/dlgAdvPrintOptions.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"

#include <QFileDialog>
#include <QFontDialog>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <array>

namespace tarn {

namespace {

// The sixteen colours a font dialog offers; any other print-font colour becomes black.
bool IsStandardFontColor(TColor color)
{
    // The comparison is exact, so a shade one step away from clRed does not count as standard.
    constexpr std::array<TColor, 16> standard = {
        clBlack,  clMaroon, clGreen, clOlive,  clNavy, clPurple,  clTeal, clGray,
        clSilver, clRed,    clLime,  clYellow, clBlue, clFuchsia, clAqua, clWhite};
    return std::find(standard.begin(), standard.end(), color) != standard.end();
}

} // namespace

// Qt has already toggled a checkable button by the time it emits clicked, so a refused click is
// undone here; otherwise the button would disagree with the page. setChecked emits no clicked
// signal, so the undo does not enter the handler again. The caller must return at once on true;
// with a null button only the answer is given.
bool TfrmAdvPrintPrvw::RefusedWhileBusy(TTarnAdvGlowButton* button)
{
    if (!fBusy)
        return false;
    if (button && button->isCheckable())
        button->setChecked(!button->isChecked());
    return true;
}

// Both print buttons end in PrintPage: here with false and an empty name, in btnPrintToFileClick
// with true and the chosen path.
void TfrmAdvPrintPrvw::btnPrintClick()
{
    if (fBusy)
        return;
    SetScreenCursor(TScreenCursor::HourGlass);
    PrintPage(false, "");
    SetScreenCursor(TScreenCursor::Default);
}

void TfrmAdvPrintPrvw::btnPrintToFileClick()
{
    if (fBusy)
        return;
    QFileDialog dialog(this, "PDF Output File");
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter("PDF Files (*.pdf)");
    // Qt adds the suffix to a name typed without one, so plan comes back as plan.pdf.
    dialog.setDefaultSuffix("pdf");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // The list is tested as well as the result, because front() on an empty list is undefined.
    if (ExecModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    PrintPage(true, dialog.selectedFiles().front().toStdString());
}

// The QPrinter made here only carries values into and out of the dialog; what the user accepts is
// copied to PrinterIndex, fPrinterSetup and fPortrait. The page is laid out again after Cancel
// too, since fPrinterPortrait is set either way.
void TfrmAdvPrintPrvw::btnPrintSetupClick()
{
    if (fBusy)
        return;
    {
        const TBusyScope busy(*this);
        QPrinter printer;
        const std::vector<std::string> names = PrinterNames();
        // An index outside the list, such as -1, leaves the printer that Qt picked by default.
        if (PrinterIndex >= 0 && PrinterIndex < static_cast<int>(names.size()))
            printer.setPrinterName(QString::fromStdString(names[PrinterIndex]));
        // The dialog starts from the choices in force.
        const TPrinterCaps caps = PrinterCaps();
        // Pixels over resolution give inches: 2550 at 300 per inch is 8.5. FuzzyMatch lets Qt take
        // a nearby standard size, so a small rounding difference does not produce a custom one.
        printer.setPageSize(QPageSize(QSizeF(caps.PhysicalWidth / double(caps.PixelsPerInchX),
                                             caps.PhysicalHeight / double(caps.PixelsPerInchY)),
                                      QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
        printer.setPageOrientation(fPortrait ? QPageLayout::Portrait : QPageLayout::Landscape);
        printer.setCopyCount(caps.Copies);
        printer.setColorMode(caps.Color ? QPrinter::Color : QPrinter::GrayScale);
        QPrintDialog dialog(&printer, this);
        dialog.setWindowTitle("Print Setup");
        dialog.setProperty("helpContext", kPrintSetupHelpContext);
        if (ExecModal(dialog) == QDialog::Accepted) {
            const auto found =
                std::find(names.begin(), names.end(), printer.printerName().toStdString());
            // A printer whose name is not in the list gives -1, which the range check above passes
            // over the next time.
            PrinterIndex = found == names.end() ? -1 : static_cast<int>(found - names.begin());
            const QSizeF paper = printer.pageLayout().pageSize().size(QPageSize::Inch);
            TPrinterSetup setup;
            // The shorter side is stored as the width however the size is defined: a 17 x 11 inch
            // sheet becomes 11 x 17.
            setup.PaperWidth = std::min(paper.width(), paper.height());
            setup.PaperHeight = std::max(paper.width(), paper.height());
            setup.Copies = printer.copyCount();
            setup.Color = printer.colorMode() == QPrinter::Color;
            // One choice in force: the older one ends before the newer begins.
            fPrinterSetup.reset();
            // Assignment alone would construct the new choice before destroying the old one, which
            // is why the reset is a separate step.
            fPrinterSetup = std::make_unique<TChosenPrinterSetup>(PrinterIndex, setup);
            // The printer stays on portrait paper; the chosen orientation is the page's.
            fPortrait = printer.pageLayout().orientation() == QPageLayout::Portrait;
            btnOrientation->setChecked(!fPortrait);
        }
        // The preview lays out its own orientation on portrait paper.
        fPrinterPortrait = true;
        SetButtonStates();
        // The order matters: the view depends on the page's size, so the page is laid out first,
        // then the view is computed at the factor already in force, then it is shown.
        LayoutPage();
        ApplyScale(fPrintFactor);
        ShowView();
    }
}

// Values are written back only after mrOk. The decimals, the separator and the legend location go
// straight to the draw list, while PrintStyle_2nd and CompressPDF stay in the form until
// SetPrintSwitches copies them to the engine.
void TfrmAdvPrintPrvw::btnPrintOptionsClick()
{
    if (fBusy)
        return;
    TTarnAdvCustomDrawListVB& e = Drawlist();
    TdlgAdvPrintOptions dialog(this);
    dialog.SetINIFile(PosSaver->IniName());
    dialog.HelpFile = HelpFile;
    dialog.SetUseINI(true);
    dialog.SetCompressPDF(CompressPDF);
    dialog.SetDecimalPlaces(e.NumDecimals);
    dialog.SetDecimalSeparator(e.DecimalSeparator());
    dialog.SetPrintStyle_2nd(PrintStyle_2nd);
    dialog.SetStyleLegendLocation(e.StyleLegendLocation);
    dialog.SetTheme(Style());
    if (ExecModal(dialog) != mrOk)
        return;
    e.NumDecimals = dialog.DecimalPlaces();
    e.SetDecimalSeparator(dialog.DecimalSeparator());
    e.StyleLegendLocation = dialog.StyleLegendLocation();
    PrintStyle_2nd = dialog.PrintStyle_2nd();
    CompressPDF = dialog.CompressPDF();
    e.PrintMetaFiles = false;
}

void TfrmAdvPrintPrvw::btnMarginsClick()
{
    if (fBusy)
        return;
    const TPrinterCaps caps = PrinterCaps();
    TdlgAdvMargins dialog(this);
    dialog.SetINIFile(PosSaver->IniName());
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = MarginsHelpContext;
    dialog.SetUseINI(true);
    dialog.setFont(font());
    dialog.PPIX = caps.PixelsPerInchX;
    dialog.PPIY = caps.PixelsPerInchY;
    dialog.Offset_L = caps.PhysicalOffsetX;
    dialog.OffSet_T = caps.PhysicalOffsetY;
    // The unprintable right and bottom edges: what the printable area leaves of the sheet
    // beyond the left and top ones.
    dialog.Offset_R = caps.PhysicalWidth - caps.PageWidth - caps.PhysicalOffsetX;
    // With a sheet 3300 pixels high, a printable height of 3150 and a top offset of 75, 3300 -
    // 3150 - 75 leaves 75 at the bottom.
    dialog.OffSet_B = caps.PhysicalHeight - caps.PageHeight - caps.PhysicalOffsetY;
    dialog.SetMargin_L(fMargins.Left);
    dialog.SetMargin_T(fMargins.Top);
    dialog.SetMargin_R(fMargins.Right);
    dialog.SetTheme(Style());
    if (ExecModal(dialog) == mrOk) {
        // The fields run Top, Left, Right, Bottom; the right margin is passed twice because the
        // bottom one has to equal it.
        SetMargins({dialog.Margin_T(), dialog.Margin_L(), dialog.Margin_R(), dialog.Margin_R()});
        // Margins that cannot be stored still apply to this preview.
        Guarded([this] { WriteMargins(); });
        LayoutPage();
    } else {
        ReadMargins();
    }
}

void TfrmAdvPrintPrvw::btnOrientationClick()
{
    if (RefusedWhileBusy(btnOrientation))
        return;
    // The button is set from fPortrait and not the other way round, so the two stay in step;
    // checked means landscape.
    fPortrait = !fPortrait;
    btnOrientation->setChecked(!fPortrait);
    LayoutPage();
    ApplyScale(fPrintFactor);
    ShowView();
}

void TfrmAdvPrintPrvw::btnFontClick()
{
    if (fBusy)
        return;
    const TBusyScope busy(*this);
    // This happens before the dialog opens, so a non-standard colour turns black even when the
    // user cancels.
    if (!IsStandardFontColor(fPrintFont.Color))
        fPrintFont.Color = clBlack;
    QFontDialog dialog(ToDialogQFont(fPrintFont), this);
    dialog.setWindowTitle("Font");
    dialog.setOption(QFontDialog::ScalableFonts);
    // A QFont holds no colour, so the current one is handed over along with the chosen font.
    if (ExecModal(dialog) == QDialog::Accepted)
        fPrintFont = FromQFont(dialog.currentFont(), fPrintFont.Color);
    CheckPrintFont();
}

void TfrmAdvPrintPrvw::btnRotateCCWClick()
{
    // Both buttons are set from fRotated rather than flipped, which also gives the right picture
    // when the button clicked was the one already active.
    if (fBusy) {
        btnRotateCCW->setChecked(fRotated);
        btnRotateCW->setChecked(!fRotated);
        return;
    }
    const TBusyScope busy(*this);
    // The test keeps a second click from turning the page by another quarter. fRotated changes
    // last, so an exception in RotateCCW leaves it at the old state.
    if (!fRotated)
        RotateCCW();
    fRotated = true;
}

void TfrmAdvPrintPrvw::btnRotateCWClick()
{
    if (fBusy) {
        btnRotateCCW->setChecked(fRotated);
        btnRotateCW->setChecked(!fRotated);
        return;
    }
    const TBusyScope busy(*this);
    // There is something to turn back only after btnRotateCCWClick has set fRotated.
    if (fRotated)
        RotateCW();
    fRotated = false;
}

void TfrmAdvPrintPrvw::btnBorderClick()
{
    if (RefusedWhileBusy(btnBorder))
        return;
    // No flag is stored here: the button's checked state is the setting, and SetPrintSwitches
    // copies it to PrintBorders.
    const TBusyScope busy(*this);
    RefreshPage();
}

} // namespace tarn
