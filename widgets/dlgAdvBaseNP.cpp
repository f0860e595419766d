/*
 * Carries a dialog from construction to close. The constructor builds the controls, stylers and
 * position saver, ties their callbacks to virtual handlers and ends with FormCreate. Showing leads
 * through showEvent to FormShow and FormActivate, which applies the placement held by the saver.
 * Escape, the close box and queued button results meet in done, where FormCloseQuery may refuse;
 * an exception caught while the form is visible closes it without asking. modalResult_ holds the
 * answer, and 0 means there is none.
 */
#include "widgets/dlgAdvBaseNP.h"

#include "Components/oem/TarnNumbers.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/HelpViewer.h"
#include "widgets/AdvPanel.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/FormStyler.h"
#include "widgets/HandlerGuard.h"
#include "widgets/PanelStyler.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QScreen>
#include <QStyle>
#include <QWindow>
#include <utility>

namespace tarn {

namespace {

// Moves the rectangle into the desktop along one axis: a start before the desktop moves to
// its start (the end limited to the desktop's end); an end beyond it moves back by the
// overshoot unless that would pass the desktop's start, which then stays put.
void FitAxis(int& start, int& end, int deskStart, int deskEnd)
{
    if (start < deskStart) {
        const int size = end - start;
        start = deskStart;
        end = std::min(start + size, deskEnd);
    } else if (end > deskEnd) {
        // On a desktop from 0 to 1920, 1800 to 2065 overshoots by 145 and becomes 1655 to 1920.
        // 100 to 2100 overshoots by 180; 100 - 180 lies before 0, so the start stays at 100 and
        // the rectangle gets shorter.
        const int over = end - deskEnd;
        end = deskEnd;
        if (start - over >= deskStart)
            start -= over;
    }
}

} // namespace

// The saver and both buttons must exist before FormCreate, which uses them. The callbacks reach
// virtual methods, so a derived form's overrides receive them once its constructor runs; during
// this constructor the versions of this class are called.
TdlgAdvBaseNP::TdlgAdvBaseNP(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint)
{
    setWindowTitle("Adv Base Dialog");
    QFont f("Tahoma");
    f.setPixelSize(11);
    setFont(f);
    resize(265, 218);

    pnlDialog = new TAdvPanel(this);
    SetAlign(pnlDialog, alClient);
    pnlDlgMain = new TTarnAdvGroupBox(pnlDialog);
    pnlDlgMain->SetBorder(false);
    SetAlign(pnlDlgMain, alClient);

    btnOK = new TTarnAdvGlowButton("OK", pnlDlgMain);
    btnOK->SetModalResult(mrOk);
    btnOK->setGeometry(175, 48, 72, 33);
    btnOK->setAutoDefault(true);
    btnCancel = new TTarnAdvGlowButton("Cancel", pnlDlgMain);
    btnCancel->SetModalResult(mrCancel);
    btnCancel->setGeometry(175, 87, 72, 33);
    btnCancel->setAutoDefault(true);
    btnCancel->setDefault(true);
    setTabOrder(btnOK, btnCancel);

    afsDialog = new TAdvFormStyler(this);
    afsDialog->SetStyle(tsWindows10);
    afsDialog->OnChange = [this](TObject* sender) { afsDialogChange(sender); };
    apsDialog = new TAdvPanelStyler(this);
    apsDialog->SetStyle(tsWindows10);

    PosSaver = new TFormPosSaver(this);
    PosSaver->SetRegRootKey(_CLASSES_ROOT);
    PosSaver->DefaultCenter = true;
    PosSaver->ApplicationCenter = false;
    PosSaver->DefaultWidth = 265;
    PosSaver->DefaultHeight = 218;
    PosSaver->Restoring = [this](TObject* sender) { PosSaverRestoring(sender); };
    PosSaver->Saving = [this](TObject* sender) { PosSaverSaving(sender); };
    // The flag stays set once a failure occurs while the form is visible; an error after hiding
    // leaves it alone. FormActivate reads it.
    PosSaver->OnHookException = [this](std::exception_ptr e) {
        restoreFailed_ = restoreFailed_ || isVisible();
        CaptureException(e);
    };

    AlignControls(this);
    FormCreate();
}

// The saver's callbacks capture this form, so it is unhooked while the members they use still
// exist.
TdlgAdvBaseNP::~TdlgAdvBaseNP()
{
    PosSaver->Unhook();
}

void TdlgAdvBaseNP::FormCreate()
{
    fActivated = false;
    fWin8Style = false;
    fCurrentStyle = tsCustom;
    SetRegKey("");
    SetUseINI(true);
    controlsDpi_ = ScreenMetrics().PixelsPerInch;
    // Icons are 16 pixels at 96 pixels per inch; at 144 the side is 16 × 144 ÷ 96 = 24.
    const int iconSide = MulDiv(16, controlsDpi_, 96);
    btnOK->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
    btnCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    btnOK->setIconSize(QSize(iconSide, iconSide));
    btnCancel->setIconSize(QSize(iconSide, iconSide));
}

TColor TdlgAdvBaseNP::AppColor() const
{
    return afsDialog->AppColor();
}

void TdlgAdvBaseNP::SetAppColor(TColor color)
{
    if (afsDialog->AppColor() != color)
        afsDialog->SetAppColor(color);
}

TTMSStyle TdlgAdvBaseNP::Theme() const
{
    return afsDialog->Style();
}

void TdlgAdvBaseNP::SetTheme(TTMSStyle style)
{
    afsDialog->SetStyle(style);
}

std::string TdlgAdvBaseNP::INIFile() const
{
    return PosSaver->IniName();
}
std::string TdlgAdvBaseNP::INISection() const
{
    return PosSaver->IniSection();
}
std::string TdlgAdvBaseNP::RegKey() const
{
    return PosSaver->RegKey();
}
bool TdlgAdvBaseNP::UseINI() const
{
    return !PosSaver->UseRegistry();
}

void TdlgAdvBaseNP::SetINIFile(const std::string& fileName)
{
    PosSaver->SetIniName(fileName);
}
void TdlgAdvBaseNP::SetRegKey(const std::string& key)
{
    PosSaver->SetRegKey(key);
}
void TdlgAdvBaseNP::SetUseINI(bool useIni)
{
    PosSaver->SetUseRegistry(!useIni);
}
void TdlgAdvBaseNP::SetINISection(const std::string& section)
{
    PosSaver->SetIniSection(section);
}

int TdlgAdvBaseNP::DoMessage(const std::string& caption, const std::string& text, TMsgDlgType type,
                             TMsgDlgButtons buttons, int helpContext, TMsgDlgBtn defaultButton)
{
    int result = 0;
    if (OnMessageEvent)
        OnMessageEvent(caption, text, type, buttons, helpContext, defaultButton, result, this);
    return result;
}

void TdlgAdvBaseNP::SetShowHint(bool show)
{
    showHint_ = show;
    // The filter is needed only while hints are off. findChildren covers the nested controls that
    // exist now, so call this after creating them.
    for (QWidget* w : findChildren<QWidget*>())
        if (show)
            w->removeEventFilter(this);
        else
            w->installEventFilter(this);
}

bool TdlgAdvBaseNP::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ToolTip && !showHint_)
        return true;
    return QDialog::eventFilter(watched, event);
}

void TdlgAdvBaseNP::SetDialogCaption(const std::string& caption)
{
    setWindowTitle(ToQString(caption));
}

void TdlgAdvBaseNP::SetModalResult(int result)
{
    modalResult_ = result;
    if (result == 0)
        return;
    // Handlers still to run for the same click may clear the result again.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // modalResult_ is read when the queued call runs, not when it was posted: if cleared
            // it closes nothing, if changed it closes with the newer value. A second queued call
            // finds the form hidden and does nothing.
            Guarded([this] {
                if (modalResult_ != 0 && isVisible())
                    done(modalResult_);
            });
        },
        Qt::QueuedConnection);
}

void TdlgAdvBaseNP::done(int result)
{
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        // Clearing the result keeps a close still queued by SetModalResult from asking again.
        modalResult_ = 0;
        return;
    }
    modalResult_ = result;
    QDialog::done(result);
}

void TdlgAdvBaseNP::reject()
{
    Guarded([this] { done(mrCancel); });
}

bool TdlgAdvBaseNP::FormHelp(int context)
{
    if (HelpFile.empty())
        return false;
    if (context != 0)
        HelpViewer().ShowTopic(HelpFile, context);
    else
        HelpViewer().ShowContents(HelpFile);
    return true;
}

void TdlgAdvBaseNP::HandleDpiChanged(int newDpi, const QRect& suggested)
{
    // The controls first: the suggested rectangle then lays out controls of the new size.
    ScaleControlsForDpi(*this, controlsDpi_, newDpi);
    // The next rescale starts from this value: after 96 to 144, moving back scales from 144 to 96.
    controlsDpi_ = newDpi;
    ScaleForDpi(*this, newDpi, suggested);
    AlignControls(this);
    FLastDPI = newDpi;
}

void TdlgAdvBaseNP::ShowHandlerError(const std::string& message)
{
    if (OnMessageEvent)
        DoMessage("", message, mtError, TMsgDlgButtons{mbOK}, 0, mbOK);
    else
        ShowErrorMessage(message);
}

std::exception_ptr TdlgAdvBaseNP::TakePendingException()
{
    return std::exchange(pending_, nullptr);
}

void TdlgAdvBaseNP::CaptureException(std::exception_ptr error)
{
    // With ErrorsToCaller the first error is kept until TakePendingException collects it; later
    // ones are dropped meanwhile.
    if (!ErrorsToCaller)
        Guarded([&] { std::rethrow_exception(error); });
    else if (!pending_)
        pending_ = error;
    if (!isVisible())
        return;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The qualified call bypasses this class's done, so FormCloseQuery cannot hold the
            // form open. Visibility is tested again because the form may have closed while the
            // call was queued.
            if (isVisible())
                QDialog::done(mrCancel);
        },
        Qt::QueuedConnection);
}

void TdlgAdvBaseNP::FormShow()
{
    HelpViewer().Initialize(HelpFile);
    fCurrentStyle = afsDialog->Style();
}

// Only the first activation of this form applies the stored placement.
void TdlgAdvBaseNP::FormActivate()
{
    if (fActivated)
        return;
    // A placement that could not be restored is not applied.
    if (PosSaver->UsePlacement && PosSaver->Enabled() && !restoreFailed_)
        SetWindowPlacement(this, PosSaver->WindowPlacement);
    fActivated = true;
}

// This version sets canClose to true, so an override that refuses must set it to false after
// calling this one.
void TdlgAdvBaseNP::FormCloseQuery(bool& canClose)
{
    HelpViewer().Uninitialize(ApplicationHelpFile());
    canClose = true;
}

// A fixed-size dialog whose stored width is not its design width at this resolution opens
// at its design size, moved into the desktop.
void TdlgAdvBaseNP::PosSaverRestoring(TObject*)
{
    fHeightAdjusted = PosSaver->restoreBool("Height Adjusted", false);
    if (BorderStyle != bsDialog)
        return;
    // The cast keeps the ratio fractional. With 192 pixels per inch now and 96 in the saver it is
    // 2, so a 265 by 218 design becomes 530 by 436. A stored width of 530 then counts as matching;
    // the height is not compared.
    const double ratio =
        static_cast<double>(ScreenMetrics().PixelsPerInch) / PosSaver->PixelsPerInch;
    const int width = static_cast<int>(Round(PosSaver->DefaultWidth * ratio));
    if (width == PosSaver->WindowSize().cx)
        return;
    PosSaver->SetWindowWidth(width);
    PosSaver->SetWindowHeight(static_cast<int>(Round(PosSaver->DefaultHeight * ratio)));
    TRect& r = PosSaver->WindowPlacement.rcNormalPosition;
    const TRect desk = ScreenMetrics().WorkArea;
    FitAxis(r.Left, r.Right, desk.Left, desk.Right);
    FitAxis(r.Top, r.Bottom, desk.Top, desk.Bottom);
}

void TdlgAdvBaseNP::PosSaverSaving(TObject*)
{
    PosSaver->saveBool("Height Adjusted", true);
    PosSaver->saveInteger("Last Screen Pixels per Inch", ScreenMetrics().PixelsPerInch);
}

void TdlgAdvBaseNP::afsDialogChange(TObject*) {}

void TdlgAdvBaseNP::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The native window may not exist before the dialog is shown, so the screen signal is
    // connected here. screenHooked_ prevents a second connection, which would handle each change
    // twice.
    if (QWindow* w = windowHandle(); w != nullptr && !screenHooked_) {
        screenHooked_ = true;
        connect(w, &QWindow::screenChanged, this, [this](QScreen* screen) {
            Guarded([&] {
                if (screen != nullptr)
                    HandleDpiChanged(static_cast<int>(Round(screen->logicalDotsPerInch())),
                                     geometry());
            });
        });
    }
    activation_.Shown();
    Guarded([this] {
        FormShow();
        FormActivate();
    });
}

bool TdlgAdvBaseNP::event(QEvent* event)
{
    if (activation_.Activates(*event, isVisible()))
        Guarded([this] { FormActivate(); });
    return QDialog::event(event);
}

void TdlgAdvBaseNP::closeEvent(QCloseEvent* event)
{
    // Ignoring the event stops Qt from closing the window itself; done hides it, and a refusal
    // leaves it open.
    event->ignore();
    Guarded([this] { done(mrCancel); });
}

void TdlgAdvBaseNP::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        int context = HelpContext;
        // Climbs from the focused control towards the dialog and takes the first non-zero
        // helpContext property; a missing one reads as 0. Without a match the dialog's own
        // HelpContext stays.
        for (QWidget* w = focusWidget(); w != nullptr && w != this; w = w->parentWidget()) {
            const int own = w->property("helpContext").toInt();
            if (own != 0) {
                context = own;
                break;
            }
        }
        Guarded([&] { FormHelp(context); });
        return;
    }
    QDialog::keyPressEvent(event);
}

void TdlgAdvBaseNP::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    AlignControls(this);
}

} // namespace tarn
