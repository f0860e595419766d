/*
 * Asks what to do about a drawing file that cannot be found and turns the pressed button into a
 * modal result. The setters store the name or the Blank choice, then refresh the published message
 * and the geometry, so that what is shown and what a script reads stay the same. Both layout
 * methods return early while their controls do not exist yet.
 */
#include "files/dlgAdvNoFile.h"

#include "ui/DialogControls.h"
#include "ui/DialogDefaults.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvLabel.h"

namespace tarn {

namespace {

constexpr int kNoFileWidth = 344;
constexpr int kNoFileHeight = 184;
constexpr int kNoFileButtonPanel = 49;
constexpr int kResultBlank = 5;

} // namespace

TdlgAdvNoFile::TdlgAdvNoFile(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(
        *this, {"dlg_AdvNoFile", "File Does Not Exist", kNoFileWidth, kNoFileHeight, "", ""});
    setMinimumSize(293, 179);
    PosSaver->DefaultWidth = 362;
    PosSaver->DefaultHeight = 224;
    SetTheme(tsOffice2007Luna);

    lblFileName = NewWrappedText("", pnlDlgMain, {16, 16, 100, 20});
    lblInstructions = NewWrappedText("", pnlDlgMain, {16, 48, 100, 40});
    btnBrowse = new TTarnAdvGlowButton("Browse", pnlButtons);
    btnBrowse->SetModalResult(mrOk);
    btnBrowse->resize(76, 33);
    btnBlank = new TTarnAdvGlowButton("Blank", pnlButtons);
    btnBlank->SetModalResult(kResultBlank);
    btnBlank->resize(76, 33);
    // OK stays out of sight because Browse carries mrOk in its place.
    btnOK->hide();
    AlignButtonPanelBottom(kNoFileButtonPanel);
    setTabOrder(btnBrowse, btnBlank);
    setTabOrder(btnBlank, btnCancel);
    // Runs last: it writes the instructions, publishes them and lays out the panel, so the labels
    // and Blank must exist by now.
    SetShowBlank(true);
}

void TdlgAdvNoFile::SetFileName(const std::string& value)
{
    fFileName = value;
    lblFileName->setText(QString::fromStdString(value));
    PublishTexts();
    // A longer name can wrap onto more lines, which moves the instructions down.
    LayoutMainPanel();
}

void TdlgAdvNoFile::SetShowBlank(bool value)
{
    if (value == fShowBlank)
        return;
    fShowBlank = value;
    btnBlank->setVisible(value);
    lblInstructions->setText(
        value ? "The drawing file does not exist. Press Browse to locate the file manually. "
                "Press Blank to load an empty drawing file. Press Cancel to abort."
              : "The drawing file does not exist. Press Browse to locate the file manually. "
                "Press Cancel to abort.");
    PublishTexts();
    LayoutMainPanel();
}

// What a person reads in the dialog, for a script that answers it or lists it unanswered.
void TdlgAdvNoFile::PublishTexts()
{
    setProperty("tarnMessage", lblFileName->text() + "\n" + lblInstructions->text());
}

void TdlgAdvNoFile::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    LayoutMainPanel();
    pnlButtonsResize(pnlButtons);
}

void TdlgAdvNoFile::resizeEvent(QResizeEvent* event)
{
    TdlgAdvBasePanelNP::resizeEvent(event);
    LayoutMainPanel();
}

// The file name across the panel at (16, 16); the instructions 12 pixels below it down to 4
// pixels above the panel's bottom.
void TdlgAdvNoFile::LayoutMainPanel()
{
    // A resize can arrive before the constructor has made the labels; this one is made second, so
    // both exist once it does.
    if (lblInstructions == nullptr)
        return;
    const int width = pnlDlgMain->width() - 32;
    lblFileName->setGeometry(16, 16, width, lblFileName->heightForWidth(width));
    // With a name 20 pixels high this is 16 + 20 + 12 = 48; a panel 135 high then leaves 135 - 4 -
    // 48 = 83 for the instructions.
    const int top = lblFileName->y() + lblFileName->height() + 12;
    lblInstructions->setGeometry(16, top, width, pnlDlgMain->height() - 4 - top);
}

// Browse at the left edge, Blank after it; Cancel stays at the right, all 8 from the top.
void TdlgAdvNoFile::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    btnCancel->move(btnCancel->x(), 8);
    if (btnBlank == nullptr)
        return;
    btnBrowse->move(8, 8);
    // At Browse's width of 76 this is 8 + 76 + 8 = 92.
    btnBlank->move(btnBrowse->x() + btnBrowse->width() + 8, 8);
}

} // namespace tarn
