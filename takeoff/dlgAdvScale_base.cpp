/*
 * Builds a window for choosing a drawing scale from a list, by digitizing or by entering a factor,
 * and hands the list contents and the reaction to choices to functions such as FillScaleList,
 * ListClick and UnitsChanged. Work that follows showing is put off: FormShow posts a message,
 * event receives it, and AfterShow fills the list and displays the factor while fInhibitChanges
 * keeps UnitsClick quiet. RunFactorDialog runs the manual entry as a nested dialog, which
 * PrepareFactorDialog first gives this window's font, help, storage and styling.
 */
#include "takeoff/dlgAdvScale_base.h"

#include "Components/oem/TarnNumbers.h"
#include "display/PostedMessage.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/FractionFields.h"
#include "takeoff/ScaleGlyphs.h"
#include "takeoff/TarnScaleListBox.h"
#include "takeoff/dlgAdvGetFactor.h"
#include "takeoff/dlgAdvGetFactorCAD.h"
#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "widgets/FormStyler.h"
#include "widgets/HelpGlyph.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/TarnAdvOfficeRadioButton.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"

#include <QScopedValueRollback>
#include <memory>

namespace tarn {

namespace {

constexpr int kScaleFormWidth = 430;
constexpr int kScaleFormHeight = 300;
constexpr int kScaleGlyph = 32;
constexpr int kScaleGlyphButton = 46;

TTarnAdvGroupBox* NewScaleGroup(const QString& caption, QWidget* parent, const QRect& bounds)
{
    auto* group = new TTarnAdvGroupBox(parent);
    group->SetCaption(caption);
    group->setGeometry(bounds);
    return group;
}

// A caption-less image button centred in its group.
TTarnAdvGlowButton* NewGlyphButton(TTarnAdvGroupBox* group, const QIcon& icon, int glyph)
{
    auto* button = new TTarnAdvGlowButton(QString(), group);
    button->setIcon(icon);
    button->setIconSize(QSize(glyph, glyph));
    const QRect area = group->contentsRect();
    button->setGeometry(area.left() + (area.width() - kScaleGlyphButton) / 2,
                        area.top() + (area.height() - kScaleGlyphButton) / 2, kScaleGlyphButton,
                        kScaleGlyphButton);
    return button;
}

} // namespace

TdlgAdvScale_base::TdlgAdvScale_base(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this, {"dlgAdvScale", "Scale", kScaleFormWidth, kScaleFormHeight, {}, {}});

    rgUnits = new TTarnAdvOfficeRadioGroup(pnlDlgMain);
    rgUnits->SetCaption("Units");
    rgUnits->SetItems({"English", "Metric"});
    rgUnits->SetColumns(2);
    rgUnits->setGeometry(10, 8, 322, 46);

    gbSelect = NewScaleGroup("Select", pnlDlgMain, {10, 62, 322, 150});
    lbScale = new TTarnScaleListBox(gbSelect);
    lbScale->setGeometry(10, 22, 130, 118);
    rbArchitectural = new TTarnAdvOfficeRadioButton("Architectural", gbSelect);
    rbArchitectural->setGeometry(154, 22, 156, 20);
    rbEngineering = new TTarnAdvOfficeRadioButton("Engineering", gbSelect);
    rbEngineering->setGeometry(154, 44, 156, 20);
    lblFactorCaption = NewDialogLabel("Factor:", gbSelect, {154, 118, 44, 20});
    lblFactor = NewDialogLabel({}, gbSelect, {200, 118, 112, 20});

    // Button images are designed at 96 pixels per inch.
    const int glyph = MulDiv(kScaleGlyph, ScreenMetrics().PixelsPerInch, 96);
    gbAutoScale = NewScaleGroup("AutoScale", pnlDlgMain, {10, 220, 157, 72});
    btnDigitize = NewGlyphButton(gbAutoScale, DigitizeScaleGlyph(glyph), glyph);
    gbManual = NewScaleGroup("Manual", pnlDlgMain, {175, 220, 157, 72});
    btnManual = NewGlyphButton(gbManual, ManualScaleGlyph(glyph), glyph);

    btnHelp = new TTarnAdvGlowButton("Help", pnlButtons);
    btnHelp->resize(btnOK->size());
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    // Help exists by now, so this puts it under Cancel without waiting for a resize.
    pnlButtonsResize(pnlButtons);

    setTabOrder(rgUnits, lbScale);
    setTabOrder(lbScale, rbArchitectural);
    setTabOrder(rbArchitectural, rbEngineering);
    setTabOrder(rbEngineering, btnDigitize);
    setTabOrder(btnDigitize, btnManual);
    setTabOrder(btnManual, btnOK);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnHelp);

    // The group and both radio buttons share UnitsClick, which reads their whole state afresh, so
    // it need not know which one was clicked.
    rgUnits->OnClick = [this](TObject*) { Guarded([this] { UnitsClick(); }); };
    connect(rbArchitectural, &QRadioButton::clicked, this,
            [this] { Guarded([this] { UnitsClick(); }); });
    connect(rbEngineering, &QRadioButton::clicked, this,
            [this] { Guarded([this] { UnitsClick(); }); });
    lbScale->OnClick = [this](TObject*) { Guarded([this] { ListClick(); }); };
    connect(btnDigitize, &QPushButton::clicked, this,
            [this] { Guarded([this] { DigitizeClick(); }); });
    connect(btnManual, &QPushButton::clicked, this, [this] { Guarded([this] { ManualClick(); }); });
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { Guarded([this] { FormHelp(HelpContext); }); });
}

// This and SetXScale both refresh, since the enabled state depends on the two flags together and
// they may be set in either order.
void TdlgAdvScale_base::SetDualScales(bool value)
{
    fDualScales = value;
    UpdateScaleCaption();
}

void TdlgAdvScale_base::SetXScale(bool value)
{
    fXScale = value;
    UpdateScaleCaption();
}

void TdlgAdvScale_base::SetFactor(double value)
{
    ApplyFactor(value, false);
}

void TdlgAdvScale_base::SetAutoScaleFactor(double value)
{
    SetFactor(value);
}

// setChecked does not emit clicked, so this does not come back through UnitsClick. Units 2 hides
// both radio buttons but leaves their state, and rgUnits is not changed here.
void TdlgAdvScale_base::SetUnits(int units)
{
    fUnits = units;
    rbArchitectural->setVisible(units != 2);
    rbEngineering->setVisible(units != 2);
    if (units == 1)
        rbArchitectural->setChecked(true);
    else if (units == 3)
        rbEngineering->setChecked(true);
}

// The vertical scale of dual scales takes the units of the horizontal one.
void TdlgAdvScale_base::UpdateScaleCaption()
{
    // fXScale matters just with dual scales; a single scale keeps the controls enabled whatever it
    // says.
    const bool unitsEnabled = !fDualScales || fXScale;
    rgUnits->setEnabled(unitsEnabled);
    rbArchitectural->setEnabled(unitsEnabled);
    rbEngineering->setEnabled(unitsEnabled);
}

void TdlgAdvScale_base::SetScaleCaption(const char* single, const char* horizontal,
                                        const char* vertical)
{
    // The title is worked out once from the two flags, so call this after SetDualScales and
    // SetXScale.
    setWindowTitle(!fDualScales ? single : fXScale ? horizontal : vertical);
}

void TdlgAdvScale_base::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    // Posted rather than called, so AfterShow runs from the event loop after the show handling has
    // finished.
    PostMessage(this, kScaleAfterShowMessage, 0, 0);
}

bool TdlgAdvScale_base::event(QEvent* event)
{
    if (event->type() == TPostedMessage::EventType(kScaleAfterShowMessage)) {
        // The window can be closed before the message arrives; the message is then consumed
        // without any work.
        if (isVisible())
            Guarded([this] { AfterShow(); });
        return true;
    }
    return TdlgAdvBasePanelNP::event(event);
}

void TdlgAdvScale_base::AfterShow()
{
    // UnitsClick returns at once while the flag is up, and the rollback restores the earlier value
    // even when filling the list throws.
    const QScopedValueRollback<bool> inhibit(fInhibitChanges, true);
    // A list that already has entries, for example from an earlier showing, is kept.
    if (lbScale->count() == 0)
        FillScaleList(false);
    fOldIndex = lbScale->ItemIndex();
    // Fixed notation with two decimals: 96 is shown as 96 with two zeros after the decimal
    // separator.
    ShowFactor(fFactor, 10, 2);
}

void TdlgAdvScale_base::pnlButtonsResize(TObject* sender)
{
    // The base runs first because Help is placed relative to Cancel.
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    if (btnHelp != nullptr)
        btnHelp->move(btnCancel->x(), btnCancel->y() + btnCancel->height() + 8);
}

void TdlgAdvScale_base::ShowFactor(double value, int precision, int decimals)
{
    lblFactor->setText(ToQString(
        FloatToStrF(value, TFloatFormat::ffFixed, precision, decimals, FormatSettings())));
}

void TdlgAdvScale_base::UnitsClick()
{
    if (fInhibitChanges)
        return;
    fScaleSkew = 0;
    // English stands for two values, told apart by the radio buttons: Architectural 1, otherwise
    // 3. Metric is 2 whatever they show.
    if (rgUnits->ItemIndex() == 1)
        fUnits = 2;
    else
        fUnits = rbArchitectural->isChecked() ? 1 : 3;
    UnitsChanged();
}

void TdlgAdvScale_base::DigitizeClick()
{
    // Without a handler the button does nothing; with one, the handler's return value goes to
    // DigitizeDone.
    if (OnDigitizeScale)
        DigitizeDone(OnDigitizeScale(this));
}

void TdlgAdvScale_base::DigitizeDone(int result)
{
    // -1 differs from both OK and Cancel, so a caller can tell this ending apart. After mrOk no
    // result is set here.
    if (result != mrOk)
        SetModalResult(-1);
}

void TdlgAdvScale_base::PrepareFactorDialog(TdlgAdvBaseNP& dialog)
{
    SetUnits(fUnits);
    dialog.setFont(font());
    dialog.HelpFile = HelpFile;
    dialog.HelpContext = HelpContext;
    dialog.SetRegKey(RegKey());
    dialog.SetINIFile(INIFile());
    // The suffix gives the nested dialog a section of its own, apart from this window's.
    dialog.SetINISection(INISection() + " Manual");
    dialog.SetUseINI(UseINI());
    dialog.DialogFormStyler()->SetEnabled(afsDialog->Enabled());
    dialog.SetTheme(Theme());
}

std::optional<double> TdlgAdvScale_base::RunFactorDialog(bool cadFactor)
{
    // The dialog is held through its base type, so Factor is reached through a function bound to
    // the concrete one. These functions hold plain pointers and may be called just while the
    // dialog lives.
    std::function<double()> factor;
    // A fraction the fields do not hold is refused and the dialog shown again.
    std::function<bool()> valid = [] { return true; };
    // Owns the dialog although this window is its parent; a Qt child deleted first takes itself
    // off the parent's list, so it is not deleted twice.
    std::unique_ptr<TdlgAdvBaseNP> dialog;
    if (cadFactor) {
        auto* cad = new TdlgAdvGetFactorCAD(this);
        dialog.reset(cad);
        factor = [cad] { return cad->Factor(); };
    } else {
        auto* plain = new TdlgAdvGetFactor(this);
        dialog.reset(plain);
        factor = [plain] { return plain->Factor(); };
        valid = [plain] { return plain->FractionValid(); };
    }
    dlgAdvGetFactor = dialog.get();
    PrepareFactorDialog(*dialog);
    // Must follow PrepareFactorDialog, which copies this window's help context into the dialog.
    dialog->HelpContext = kManualFactorHelpContext;
    // The same dialog object is run again after a warning, so the user's entries are still there
    // to correct. A result other than mrOk leaves without a value.
    for (;;) {
        if (ExecModal(*dialog) != mrOk)
            return std::nullopt;
        if (valid())
            return factor();
        ShowWarning(FromQString(dialog->windowTitle()), kFractionMessage);
    }
}

void TdlgAdvScale_base::ShowWarning(const std::string& caption, const std::string& text)
{
    // A message handler takes the place of the box; its answer is not used, as OK is the one
    // button offered.
    if (OnMessageEvent) {
        DoMessage(caption, text, mtWarning, TMsgDlgButtons{mbOK}, 0, mbOK);
        return;
    }
    TTarnAdvMessageDlg box(this);
    box.FormStyler = afsDialog;
    box.TarnMessageDlg(caption, text, mtWarning, TMsgDlgButtons{mbOK}, 0);
}

} // namespace tarn
