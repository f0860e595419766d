// The print preview's base window: creation, settings, the page layout, the scale list and
// the window's own events. The button actions are in fAdvPrintPrvwButtons.cpp.

#include "ui/fAdvPrintPrvw.h"

#include "display/PostedMessage.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/core/ScopeExit.h"
#include "platform/report/ScreenCursor.h"
#include "platform/shell/HelpViewer.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/FontConvert.h"
#include "ui/ReportCursor.h"
#include "ui/fAdvPrintPrvwGlyphs.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/HandlerGuard.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvMessage.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QWheelEvent>

namespace tarn {

namespace {

// Posted to the window itself: one pass of the nothing-to-print countdown.
constexpr int kCountdownMessage = 1;

} // namespace

// Marks the form busy and shows the hourglass for as long as the object lives, also when the work
// throws. While busy, closeEvent, done and ScaleListChange return early. Scopes must not be
// nested: the inner one's end would clear the flag while the outer work is still running.
TfrmAdvPrintPrvw::TBusyScope::TBusyScope(TfrmAdvPrintPrvw& form) : form_(form)
{
    form_.fBusy = true;
    SetScreenCursor(TScreenCursor::HourGlass);
}

TfrmAdvPrintPrvw::TBusyScope::~TBusyScope()
{
    form_.fBusy = false;
    SetScreenCursor(TScreenCursor::Default);
}

// Takes ownership of the engine, which must not be null because its callbacks are set right here.
// Those callbacks hold a pointer to this window, so the engine must not outlive it. The page is
// not laid out yet; that waits for FormShow, when the settings are known.
TfrmAdvPrintPrvw::TfrmAdvPrintPrvw(std::unique_ptr<TTarnAdvCustomDrawListVB> engine,
                                   QWidget* parent)
    : QDialog(parent), fDrawlist(std::move(engine))
{
    // Printing shows its hourglass on this application's windows.
    InstallReportCursor();
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    setFont(ToQFont(TarnFont{}));
    fPrintFont = TarnFont{};
    fMessageDlg = std::make_unique<TTarnAdvMessageDlg>(this);
    Styler = new TAdvFormStyler(this);

    PosSaver = new TFormPosSaver(this);
    // The saver does not follow the window's show and close by itself: Initialize and FormShow
    // call Restore, and FormClose calls Save.
    PosSaver->SetHookShowClose(false);
    PosSaver->SetUseRegistry(true);
    PosSaver->SetRegRootKey(_CURRENT_USER);
    PosSaver->SetRegKey("software\\quorvan\\SirvellaXL\\Preview");
    PosSaver->DefaultCenter = true;
    PosSaver->Restoring = [this](TObject* sender) { PosSaverRestoring(sender); };
    PosSaver->Saving = [this](TObject* sender) { PosSaverSaving(sender); };

    TTarnAdvCustomDrawListVB& e = *fDrawlist;
    e.UseStyles = false;
    e.OnGetPrinterMargins = [this](double& left, double& right, double& top, double& bottom,
                                   TObject*) {
        // The margins are read at the time of the call, so a later SetMargins takes effect without
        // setting the callback again.
        left = fMargins.Left;
        right = fMargins.Right;
        top = fMargins.Top;
        bottom = fMargins.Bottom;
    };
    e.OnGetPointText = [this](int styleIndex, std::string& text, TObject*) {
        // With any other kind of style control, or none, the text stays as the engine passed it.
        if (auto* set = dynamic_cast<TTarnAdvStyleSet*>(fDrawlist->StyleControl()))
            text = set->GetPointText(styleIndex);
    };
    e.OnMessageEvent = [this](const std::string& caption, const std::string& text, TMsgDlgType type,
                              TMsgDlgButtons buttons, int helpContext, TMsgDlgBtn defaultButton,
                              int& result, TObject*) {
        // A paint opens no window: the first message is held and shown after it.
        if (fPainting) {
            // Later messages of the same paint are dropped. The engine gets mrOk as its answer
            // straight away, and PaintGuarded passes the held text on once the paint is over.
            if (fHeldText.empty()) {
                fHeldCaption = caption;
                fHeldText = text;
            }
            result = mrOk;
            return;
        }
        result = ShowMessage(caption, text, type, buttons, helpContext, defaultButton);
    };
    // The engine asks to close when there is nothing to print: the countdown closes.
    e.OnPostCloseRequest = [this](TObject*) {
        // The flag stays set after the countdown, so activating the window again can start another
        // one if the close was refused.
        fNothingToPrint = true;
        StartCloseCountdown();
    };

    const int dpi = ScreenMetrics().PixelsPerInch;
    // At 96 dots per inch the ratio is 1: buttons of 26, a toolbar of 34 and icons of 20 pixels.
    // NewButton reads fButtonSide and pnlToolbar, so both have to be set before the first button
    // is made.
    fButtonSide = ScaledRound(dpi / 96.0, 26);
    fToolbarHeight = fButtonSide + 8;

    pnlToolbar = new QWidget(this);
    btnPrint = NewButton("Print", 244, false);
    btnPrintToFile = NewButton("Print to file.", 246, false);
    btnPrintSetup = NewButton("Print Setup", 245, false);
    btnPrintOptions = NewButton("Print Options", 0, false);
    btnMargins = NewButton("Set Page Margins", 0, false);
    btnOrientation = NewButton("Toggle Portrait / Landscape", 0, true);
    btnFont = NewButton("Select Font", 247, false);
    btnRotateCCW = NewButton("Rotate Counter Clockwise", 248, true);
    btnRotateCW = NewButton("Rotate Clockwise", 249, true);
    btnBorder = NewButton("Show Border", 250, true);
    btnMeasurements = NewButton("Show Measurements", 253, true);
    btnStyleLegend = NewButton("Show Style Legend", 254, true);
    btnHelp = NewButton("Help on Printing", 0, false);
    btnClose = NewButton("Close Preview Form", 0, false);
    const std::pair<TTarnAdvGlowButton*, TPreviewGlyph> glyphs[] = {
        {btnPrint, TPreviewGlyph::Print},
        {btnPrintToFile, TPreviewGlyph::PrintToFile},
        {btnPrintSetup, TPreviewGlyph::PrintSetup},
        {btnPrintOptions, TPreviewGlyph::PrintOptions},
        {btnMargins, TPreviewGlyph::Margins},
        {btnOrientation, TPreviewGlyph::Orientation},
        {btnFont, TPreviewGlyph::Font},
        {btnRotateCCW, TPreviewGlyph::RotateCCW},
        {btnRotateCW, TPreviewGlyph::RotateCW},
        {btnBorder, TPreviewGlyph::Border},
        {btnMeasurements, TPreviewGlyph::Measurements},
        {btnStyleLegend, TPreviewGlyph::Legend},
        {btnHelp, TPreviewGlyph::Help},
        {btnClose, TPreviewGlyph::Close}};
    for (const auto& [button, glyph] : glyphs)
        button->setIcon(PreviewGlyph(glyph, fButtonSide - 6));
    // Auto-exclusive buttons under the same parent form a group, so pressing one rotation releases
    // the other. The other toggles on the toolbar are not auto-exclusive and stay independent.
    btnRotateCW->setChecked(true);
    btnRotateCW->setAutoExclusive(true);
    btnRotateCCW->setAutoExclusive(true);
    btnBorder->setChecked(true);
    btnMeasurements->setChecked(true);
    // The legend button starts hidden and off. SetUseStyles enables it, and its setting is
    // restored and saved just while it is enabled.
    btnStyleLegend->setVisible(false);
    btnStyleLegend->setEnabled(false);
    cmbScale = new QComboBox(pnlToolbar);
    cmbScale->setToolTip("Select Scale");
    cmbScale->setProperty("helpContext", 255);
    // Strong focus takes Tab and clicks but not the wheel. Turning the wheel over the list
    // therefore does not focus it, which the test in eventFilter relies on.
    cmbScale->setFocusPolicy(Qt::StrongFocus);
    cmbScale->installEventFilter(this);

    pnlPage = new QWidget(this);
    pnlMarginTop = new QWidget(pnlPage);
    pnlMarginLeft = new QWidget(pnlPage);
    pnlMarginBottom = new QWidget(pnlPage);
    pnlMarginRight = new QWidget(pnlPage);
    for (QWidget* margin : {pnlMarginTop, pnlMarginLeft, pnlMarginBottom, pnlMarginRight}) {
        // A plain child widget paints its palette's window colour only with this switched on;
        // without it the grey margins would not show.
        margin->setAutoFillBackground(true);
        QPalette p = margin->palette();
        p.setColor(QPalette::Window, QColor(236, 236, 236));
        margin->setPalette(p);
    }
    pnlPrintArea = new QWidget(pnlPage);
    pnlPrintArea->setAutoFillBackground(true);
    QPalette white = pnlPrintArea->palette();
    white.setColor(QPalette::Window, Qt::white);
    pnlPrintArea->setPalette(white);

    sbStatus = new QWidget(this);
    sbPanels[0] = new QLabel("Dwg", sbStatus);
    sbPanels[1] = new QLabel("Scale:", sbStatus);
    for (QLabel* panel : sbPanels)
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);

    connect(btnPrint, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPrintClick(); }); });
    connect(btnPrintToFile, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPrintToFileClick(); }); });
    connect(btnPrintSetup, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPrintSetupClick(); }); });
    connect(btnPrintOptions, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnPrintOptionsClick(); }); });
    connect(btnMargins, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnMarginsClick(); }); });
    connect(btnOrientation, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnOrientationClick(); }); });
    connect(btnFont, &QPushButton::clicked, this, [this] { Guarded([this] { btnFontClick(); }); });
    connect(btnRotateCCW, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnRotateCCWClick(); }); });
    connect(btnRotateCW, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnRotateCWClick(); }); });
    connect(btnBorder, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnBorderClick(); }); });
    connect(btnMeasurements, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnMeasurementsClick(); }); });
    connect(btnStyleLegend, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnStyleLegendClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { Guarded([this] { btnHelpClick(); }); });
    connect(btnClose, &QPushButton::clicked, this, [this] { Guarded([this] { close(); }); });
    // activated comes from the user's choice alone. Filling the list or calling setCurrentIndex
    // does not emit it, so FillScaleList applies no scale and the wheel code has to call
    // ScaleListChange itself.
    connect(cmbScale, &QComboBox::activated, this,
            [this](int) { Guarded([this] { ScaleListChange(); }); });
}

TfrmAdvPrintPrvw::~TfrmAdvPrintPrvw() = default;

// The buttons take no keyboard focus, so a click on one leaves the focus where it was. The help
// context is kept as a property; several buttons pass 0.
TTarnAdvGlowButton* TfrmAdvPrintPrvw::NewButton(const QString& hint, int helpContext,
                                                bool checkable)
{
    auto* button = new TTarnAdvGlowButton(QString(), pnlToolbar);
    button->setToolTip(hint);
    button->setCheckable(checkable);
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedSize(fButtonSide, fButtonSide);
    button->setIconSize(QSize(fButtonSide - 6, fButtonSide - 6));
    button->setProperty("helpContext", helpContext);
    return button;
}

// --- Controller interface ----------------------------------------------------------------

void TfrmAdvPrintPrvw::Initialize()
{
    // FormShow restores once more, so stored settings also replace values that were changed
    // between this call and showing.
    PosSaver->Restore();
    fPrinterPortrait = true;
}

void TfrmAdvPrintPrvw::PrintClear()
{
    fDrawlist->Clear();
}

int TfrmAdvPrintPrvw::ShowModal()
{
    return ExecModal(*this);
}

std::string TfrmAdvPrintPrvw::INIFile() const
{
    return PosSaver->IniName();
}

std::string TfrmAdvPrintPrvw::INISection() const
{
    return PosSaver->IniSection();
}

std::string TfrmAdvPrintPrvw::RegKey() const
{
    return PosSaver->RegKey();
}

bool TfrmAdvPrintPrvw::UseINI() const
{
    // There is one switch, held by the saver: using the INI file means not using the registry.
    // SetUseINI inverts its argument in the same way.
    return !PosSaver->UseRegistry();
}

void TfrmAdvPrintPrvw::SetINIFile(const std::string& fileName)
{
    PosSaver->SetIniName(fileName);
}

void TfrmAdvPrintPrvw::SetRegKey(const std::string& key)
{
    PosSaver->SetRegKey(key);
}

void TfrmAdvPrintPrvw::SetUseINI(bool useIni)
{
    PosSaver->SetUseRegistry(!useIni);
}

void TfrmAdvPrintPrvw::SetINISection(const std::string& section)
{
    PosSaver->SetIniSection(section);
}

void TfrmAdvPrintPrvw::SetPrintMetaFiles(bool)
{
    fDrawlist->PrintMetaFiles = false;
}

void TfrmAdvPrintPrvw::SetPrintFactor(double factor)
{
    // A factor of 0 stands for "no scaling given" and becomes 1.0. Both fields start equal;
    // ScaleListChange later replaces fPrintFactor, while fTakeoffFactor keeps the value set here.
    if (factor == 0)
        factor = 1.0;
    fTakeoffFactor = factor;
    fPrintFactor = factor;
}

void TfrmAdvPrintPrvw::SetPrintFactorY(double factor)
{
    fPrintFactorY = factor;
}

bool TfrmAdvPrintPrvw::UseStyles() const
{
    // The button's enabled state is the setting itself; there is no separate field. Code that
    // disables the button for another reason would also turn styles off here and skip the legend's
    // saved state.
    return btnStyleLegend->isEnabled();
}

void TfrmAdvPrintPrvw::SetUseStyles(bool value)
{
    btnStyleLegend->setEnabled(value);
}

TTMSStyle TfrmAdvPrintPrvw::Style() const
{
    return Styler->Style();
}

void TfrmAdvPrintPrvw::SetStyle(TTMSStyle style)
{
    Styler->SetStyle(style);
}

void TfrmAdvPrintPrvw::SetShowHint(bool show)
{
    fShowHint = show;
    // The filter reaches the widgets that exist at this moment; children added later still show
    // their hints. Repeated calls do no harm, since Qt keeps one entry per filter object, which
    // also covers the scale list's earlier one.
    for (QWidget* w : findChildren<QWidget*>())
        w->installEventFilter(this);
}

TPrinterCaps TfrmAdvPrintPrvw::PrinterCaps() const
{
    // Opens the printer anew on each call, so a changed PrinterIndex is picked up at once. When
    // the printer cannot be opened, substitute capabilities let the margins and the page still be
    // worked out; other kinds of exception pass through.
    try {
        return OpenPrinter(PrinterIndex)->Caps();
    } catch (const EPrinter&) {
        return ExportOnlyCaps(PrinterIndex);
    }
}

void TfrmAdvPrintPrvw::SetMargins(const TPreviewMargins& margins)
{
    fMargins = margins;
    // The bottom margin follows the right one: a right margin of 0.75 gives a bottom of 0.75,
    // whatever the caller put there. That is why three margins are stored and not four.
    fMargins.Bottom = fMargins.Right;
}

const TScaleInfoArray& TfrmAdvPrintPrvw::ScaleTable() const
{
    // Chosen afresh from PrintUnits on each call. After a change of units the combo box has to be
    // refilled, because ScaleListChange looks its text up in this table.
    return ScaleTableForUnits(PrintUnits);
}

int TfrmAdvPrintPrvw::ShowMessage(const std::string& caption, const std::string& text,
                                  TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                                  TMsgDlgBtn defaultButton)
{
    // Copied before each message because the help file can be set after the constructor made the
    // message dialog.
    fMessageDlg->HelpFile = HelpFile;
    return fMessageDlg->TarnMessageDlg(caption, text, type, buttons, helpContext, defaultButton);
}

// --- Settings ------------------------------------------------------------------------------
//
//   [Print Preview]
//   Draw Borders=1
//   Portrait Orientation=1
//   Print Font=1,-16777208,-11,Tahoma,0,0,8,0,0,0,0
//   Style Legend Location=1
//   Decimal Places=2
//   Thousands Seperator=0
//   Top Margin=0.50
//   Left Margin=0.50
//   Right Margin=0.50

void TfrmAdvPrintPrvw::PosSaverRestoring(TObject*)
{
    TTarnSaver& s = *PosSaver;
    btnBorder->setChecked(s.restoreBool("Draw Borders", true));
    if (btnStyleLegend->isEnabled())
        btnStyleLegend->setChecked(s.restoreBool("Style Legend", false));
    fPortrait = s.restoreBool("Portrait Orientation", true);
    // The button is down for landscape, the opposite of the stored flag, so the two have to be set
    // together.
    btnOrientation->setChecked(!fPortrait);
    // The present font is the default, so a missing entry leaves it as it was.
    TextToFont(fPrintFont, s.restoreString("Print Font", FontToText(fPrintFont)));
    fDrawlist->StyleLegendLocation = s.restoreInteger("Style Legend Location", 1);
    fDrawlist->NumDecimals = s.restoreInteger("Decimal Places", 2);
    // The key's spelling is part of the stored data. Reading and saving must use the same text, or
    // an existing setting is lost.
    fDrawlist->SetDecimalSeparator(s.restoreInteger("Thousands Seperator", 0));
    ReadMargins();
}

void TfrmAdvPrintPrvw::PosSaverSaving(TObject*)
{
    TTarnSaver& s = *PosSaver;
    s.saveBool("Draw Borders", btnBorder->isChecked());
    if (btnStyleLegend->isEnabled())
        s.saveBool("Style Legend", btnStyleLegend->isChecked());
    s.saveBool("Portrait Orientation", fPortrait);
    s.saveString("Print Font", FontToText(fPrintFont));
    s.saveInteger("Style Legend Location", fDrawlist->StyleLegendLocation);
    s.saveInteger("Decimal Places", fDrawlist->NumDecimals);
    s.saveInteger("Thousands Seperator", fDrawlist->DecimalSeparator());
    WriteMargins();
}

void TfrmAdvPrintPrvw::ReadMargins()
{
    // The files may already be open during a restore. The result tells whether this call opened
    // them, and just then are they closed again below, so an outer restore can go on reading.
    const bool opened = PosSaver->OpenFiles();
    const TPrinterCaps caps = PrinterCaps();
    TPreviewMargins m;
    m.Top = ReadStoredMargin(PosSaver->restoreString("Top Margin", "0.5"), caps);
    m.Left = ReadStoredMargin(PosSaver->restoreString("Left Margin", "0.5"), caps);
    m.Right = ReadStoredMargin(PosSaver->restoreString("Right Margin", "0.5"), caps);
    if (opened)
        PosSaver->closeFiles(true);
    // Goes through SetMargins because m.Bottom was not read; the right margin fills it there.
    SetMargins(m);
}

void TfrmAdvPrintPrvw::WriteMargins()
{
    // Follows the same open and close rule as ReadMargins. No bottom margin is written.
    const bool opened = PosSaver->OpenFiles();
    PosSaver->saveString("Top Margin", StoredMarginText(fMargins.Top));
    PosSaver->saveString("Left Margin", StoredMarginText(fMargins.Left));
    PosSaver->saveString("Right Margin", StoredMarginText(fMargins.Right));
    if (opened)
        PosSaver->closeFiles(true);
}

// --- Showing, layout and closing -------------------------------------------------------------

void TfrmAdvPrintPrvw::SetButtonStates()
{
    btnPrint->setEnabled(true);
    btnPrintToFile->setEnabled(true);
    // The orientation can be toggled while fPrinterPortrait is set. LayoutPage passes this enabled
    // state on to the paper text, so it runs after this method.
    btnOrientation->setEnabled(fPrinterPortrait);
}

void TfrmAdvPrintPrvw::FillScaleList()
{
    const TScaleInfoArray& table = ScaleTable();
    cmbScale->clear();
    // The list shows the table from its last row to its first and leaves out rows without a text.
    // An index in the list is therefore not a row number in the table.
    for (auto row = table.rbegin(); row != table.rend(); ++row)
        if (!row->Scale.empty())
            cmbScale->addItem(QString::fromStdString(row->Scale));
    // No entry counts as applied after a refill, so the next choice takes effect even when it is
    // the entry already showing.
    fAppliedIndex = -1;
}

void TfrmAdvPrintPrvw::FormShow()
{
    // The saver restores again as the window shows: the controller enables the legend button
    // after Initialize, and the legend's setting is read only while it is enabled.
    PosSaver->Restore();
    // One scale cannot describe drawings with several, so measurements are switched off.
    // ScaleListChange reads the disabled button as its sign to report "Multiple". A missing
    // drawing list changes nothing.
    if (TTarnCustomDrawingList* list = fDrawlist->DrawingList(); list && list->MultipleScales()) {
        btnMeasurements->setEnabled(false);
        btnMeasurements->setChecked(false);
    }
    FillScaleList();
    SetButtonStates();
    // Needs the restored margins and orientation and the button states from above. The font check
    // follows, so its message appears over a finished layout.
    LayoutPage();
    CheckPrintFont();
}

void TfrmAdvPrintPrvw::LayoutPage()
{
    const TPrinterCaps caps = PrinterCaps();
    const TScreenMetrics screen = ScreenMetrics();
    const int dw = 0;
    // The toolbar and the status bar take this height from the window; the rest of it belongs to
    // the page.
    const int dh = fToolbarHeight + fStatusHeight;
    fLayout = LayoutPrintPage(caps, fPortrait, fMargins, screen.Height, dw, dh);
    const TPrintPageLayout& L = fLayout;
    // The size is fixed to the computed page, so the window changes shape only by another layout,
    // such as one after a new orientation or margin.
    setFixedSize(L.WindowWidth, L.WindowHeight);
    // Centres the window on the work area: from 0 to 1920 with a width of 600, the left edge is
    // 960 - 300 = 660.
    const QRect frame(L.WindowWidth > 0
                          ? (screen.WorkArea.Left + screen.WorkArea.Right) / 2 - L.WindowWidth / 2
                          : 0,
                      (screen.WorkArea.Top + screen.WorkArea.Bottom) / 2 - L.WindowHeight / 2,
                      L.WindowWidth, L.WindowHeight);
    move(frame.topLeft());

    pnlToolbar->setGeometry(0, 0, L.WindowWidth, fToolbarHeight);
    const int pageWidth = L.WindowWidth - dw;
    const int pageHeight = L.WindowHeight - dh;
    pnlPage->setGeometry(0, fToolbarHeight, pageWidth, pageHeight);
    // The top and bottom strips span the full width and so own the corners. The side strips start
    // below the top one and are as high as the print area, which leaves no overlap.
    pnlMarginTop->setGeometry(0, 0, pageWidth, L.PanelTop);
    pnlMarginBottom->setGeometry(0, pageHeight - L.PanelBottom, pageWidth, L.PanelBottom);
    pnlMarginLeft->setGeometry(0, L.PanelTop, L.PanelLeft, L.AreaHeight);
    pnlMarginRight->setGeometry(pageWidth - L.PanelRight, L.PanelTop, L.PanelRight, L.AreaHeight);
    pnlPrintArea->setGeometry(L.PanelLeft, L.PanelTop, L.AreaWidth, L.AreaHeight);
    sbStatus->setGeometry(0, L.WindowHeight - fStatusHeight, L.WindowWidth, fStatusHeight);
    // The first status panel takes two thirds, 400 of 600 pixels, and the second takes the rest,
    // so rounding leaves no gap.
    const int first = L.WindowWidth * 2 / 3;
    sbPanels[0]->setGeometry(0, 0, first, fStatusHeight);
    sbPanels[1]->setGeometry(first, 0, L.WindowWidth - first, fStatusHeight);
    sbPanels[1]->setText(
        QString::fromStdString(PaperText(caps, fPortrait, btnOrientation->isEnabled())));
    // Comes after the toolbar has its new width, because the close and help buttons are placed
    // from its right edge.
    LayoutToolbar();
}

std::vector<TTarnAdvGlowButton*> TfrmAdvPrintPrvw::MiddleButtons() const
{
    return {btnRotateCCW, btnRotateCW, btnBorder, btnMeasurements, btnStyleLegend};
}

// Places the left group from the left edge and help and close from the right, then the middle
// group and the scale list in the space between. The shared x moves along with each call of place,
// so the order of the calls is the order on screen.
void TfrmAdvPrintPrvw::LayoutToolbar()
{
    const int w = fButtonSide;
    const int y = (fToolbarHeight - w) / 2;
    int x = 1;
    auto place = [&](QWidget* button, int gap) {
        button->move(x, y);
        x += w + gap;
    };
    place(btnPrint, 1);
    place(btnPrintToFile, 4);
    for (TTarnAdvGlowButton* b : {btnPrintSetup, btnPrintOptions, btnMargins, btnOrientation})
        place(b, 1);
    place(btnFont, 1);
    // With buttons of 26 pixels, x has reached 193 after the font button, so this is 192.
    const int fontRight = x - 1;
    btnClose->move(pnlToolbar->width() - w - 1, y);
    btnHelp->move(btnClose->x() - w - 1, y);
    const std::vector<TTarnAdvGlowButton*> middle = MiddleButtons();
    const int free = btnHelp->x() - fontRight;
    // In a 600-pixel toolbar the help button starts at 546, so free is 354 and the middle group
    // starts at 192 + (354 - 182 - 88) / 2 = 234. In a narrow window the group follows the font
    // button with a one-pixel gap.
    x = fontRight + std::max(1, (free - 7 * w - 88) / 2);
    // isVisibleTo looks at the button's own hidden state, not at whether the window is on screen.
    // A hidden legend button takes no place, and the list moves left.
    for (TTarnAdvGlowButton* b : middle)
        if (b->isVisibleTo(pnlToolbar))
            place(b, 1);
    const int maxWidth = ScaledRound(ScreenMetrics().PixelsPerInch / 96.0, 80);
    // The list ends before the help button when there is room. The minimum of 40 wins over that
    // limit in a very narrow window.
    const int listWidth = std::max(40, std::min(maxWidth, btnHelp->x() - 4 - x));
    cmbScale->setGeometry(x + 2, y + (w - cmbScale->sizeHint().height()) / 2, listWidth,
                          cmbScale->sizeHint().height());
}

void TfrmAdvPrintPrvw::CheckPrintFont()
{
    // The one-pixel image is never shown; it just gives the canvas something to attach to so that
    // it can be asked about fonts.
    QImage probe(1, 1, QImage::Format_RGB32);
    TPainterCanvas canvas(probe);
    if (canvas.FontFamilyExists(fPrintFont.Name))
        return;
    ShowMessage("Invalid Font",
                "The selected font (" + fPrintFont.Name +
                    ") is not supported. Please select a different font.",
                mtError, TMsgDlgButtons{mbOK});
    // Replaces the name alone; size, style and the font's other values stay as restored.
    fPrintFont.Name = "Arial";
}

void TfrmAdvPrintPrvw::StartCloseCountdown()
{
    // One countdown runs at a time. Otherwise a window activation during the passes would post a
    // second chain of messages and use up the count faster.
    if (fCountdown > 0)
        return;
    fCountdown = 5;
    PostMessage(this, kCountdownMessage, 0, 0);
}

void TfrmAdvPrintPrvw::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for example after minimising. Running
    // FormShow again then would restore the settings and undo the user's changes.
    if (!event->spontaneous())
        Guarded([this] { FormShow(); });
}

bool TfrmAdvPrintPrvw::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(kCountdownMessage)) {
        Guarded([this] { ProcessMessages(); });
        // Handles waiting events, then counts down one step. From 5, the first four passes post
        // the next message and the fifth reaches 0 and closes, so the window gets time to paint
        // before it goes.
        if (--fCountdown <= 0) {
            fCountdown = 0;
            close();
        } else {
            PostMessage(this, kCountdownMessage, 0, 0);
        }
        return true;
    }
    if (event->type() == QEvent::WindowActivate && fNothingToPrint)
        StartCloseCountdown();
    return QDialog::event(event);
}

bool TfrmAdvPrintPrvw::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !fShowHint)
        return true;
    if (watched == cmbScale && event->type() == QEvent::Wheel) {
        // Swallowed rather than passed on, so the wheel does not change the scale while the list
        // is merely under the mouse.
        if (!cmbScale->hasFocus())
            return true;
        const auto* wheel = static_cast<QWheelEvent*>(event);
        const int index = cmbScale->currentIndex();
        // Turning down moves to the entry before, turning up to the one after, and both stop at
        // the ends. There the index stays the same, so an entry already applied is not applied
        // again.
        if (wheel->angleDelta().y() < 0)
            cmbScale->setCurrentIndex(std::max(0, index - 1));
        else if (wheel->angleDelta().y() > 0)
            cmbScale->setCurrentIndex(std::min(cmbScale->count() - 1, index + 1));
        Guarded([this] { ScaleListChange(); });
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TfrmAdvPrintPrvw::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1) {
        Guarded([this] { btnHelpClick(); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TfrmAdvPrintPrvw::closeEvent(QCloseEvent* event)
{
    // A close during printing would take the window away from under the running work, so it is
    // refused until the busy scope ends.
    if (fBusy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TfrmAdvPrintPrvw::done(int result)
{
    // accept and reject get here without a close event, for example on Escape, so the busy test is
    // needed here as well as in closeEvent. Saving belongs here because each way of ending the
    // dialog passes through.
    if (fBusy)
        return;
    // Settings that cannot be saved are reported; the preview closes all the same.
    if (isVisible())
        Guarded([this] { FormClose(); });
    QDialog::done(result);
}

void TfrmAdvPrintPrvw::ShowHandlerError(const std::string& message)
{
    ShowMessage("", message, mtError, TMsgDlgButtons{mbOK});
}

// Runs a paint without opening a window in the middle of it. Messages from the engine and errors
// from the paint itself are collected, then thrown as one error for RunPaintHandler to report
// through the last callback.
void TfrmAdvPrintPrvw::PaintGuarded(const std::function<void()>& paint)
{
    RunPaintHandler(
        *this, fPaintReported,
        [&] {
            fHeldCaption.clear();
            fHeldText.clear();
            fPainting = true;
            const bool painted = RunHandler(paint, [this](const std::string& message) {
                // A message the engine gave first is kept, since it usually says more than the
                // error that ended the paint.
                if (fHeldText.empty())
                    fHeldText = message;
            });
            fPainting = false;
            // A held message counts as a failure even when the paint ran to its end, because
            // throwing is how the text reaches the callback below.
            if (!painted || !fHeldText.empty())
                throw std::runtime_error(fHeldText);
        },
        [this](const std::string& message) {
            // A message held with a caption is shown as a warning; a paint error has no caption
            // and is shown as an error.
            ShowMessage(fHeldCaption, message, fHeldCaption.empty() ? mtError : mtWarning,
                        TMsgDlgButtons{mbOK});
        });
}

void TfrmAdvPrintPrvw::FormClose()
{
    PosSaver->Save();
}

void TfrmAdvPrintPrvw::btnHelpClick()
{
    // Serves the help button and F1 alike; without a help file both do nothing.
    if (!HelpFile.empty())
        HelpViewer().ShowTopic(HelpFile, HelpContext);
}

// --- Scale list ------------------------------------------------------------------------------

void TfrmAdvPrintPrvw::ScaleListChange()
{
    if (fBusy)
        return;
    SetScreenCursor(TScreenCursor::HourGlass);
    // Puts the normal cursor back on every way out, also when applying the scale throws.
    const TScopeExit idle([]() noexcept { SetScreenCursor(TScreenCursor::Default); });
    const std::string selected = cmbScale->currentText().toStdString();
    TScaleInfo preset;
    // Looks the entry up by its text, because the list runs in reverse and leaves out blank rows.
    // The first row with the same text wins.
    for (const TScaleInfo& row : ScaleTable())
        if (!row.Scale.empty() && row.Scale == selected) {
            preset = row;
            break;
        }
    const int index = cmbScale->currentIndex();
    // Choosing the applied entry again does nothing. An empty list has index -1, which equals the
    // value set by FillScaleList, so no scale is applied then either.
    if (index != fAppliedIndex) {
        ApplyScale(preset.Factor);
        ShowView();
        PrintScale = btnMeasurements->isEnabled() ? preset.Scale : "Multiple";
        fPrintFactor = preset.Factor;
        // Set last: if applying or showing the view throws, the index stays as it was and the same
        // entry can be chosen again.
        fAppliedIndex = index;
    }
}

} // namespace tarn
