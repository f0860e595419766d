/*
 * Asks about a referenced file that cannot be found and lets the user locate it or skip it.
 * NameMissingFile splits FileName into the parts that the texts and the search use; btnOKClick
 * runs the nested open dialog and closes this one only on a file of the same name. A caller sets
 * FileName, XRef and BasePath before showing, then reads FileName or IgnoreAll.
 */
#include "files/dlgResolve.h"

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "files/ReferencePaths.h"
#include "files/dlgShellOpenAdv.h"
#include "ui/DialogDefaults.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QLabel>
#include <exception>
#include <memory>

namespace tarn {

namespace {

constexpr int kResolveButtonPanel = 49;

} // namespace

TdlgResolve::TdlgResolve(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    ApplyDialogDefaults(*this, {"dlg_Resolve", "", 380, 209, "DWG Resolve Dialog", ""});
    BorderStyle = bsSizeable;
    setMinimumSize(380, 209);
    btnOK->setText("Browse...");
    // Without a result of its own the button leaves the form open; btnOKClick closes it once a
    // matching file is chosen.
    btnOK->SetModalResult(mrNone);
    btnCancel->setText("Ignore");
    btnIgnoreAll = new TTarnAdvGlowButton("Ignore All", pnlButtons);
    btnIgnoreAll->resize(btnCancel->size());
    btnIgnoreAll->setAutoDefault(true);
    AlignButtonPanelBottom(kResolveButtonPanel);
    Label1 = new QLabel(pnlDlgMain);
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Label1->setContentsMargins(8, 16, 8, 8);
    SetAlign(Label1, alTop);
    Label1->resize(Label1->width(), 120);
    AlignControls(this);
    setTabOrder(btnOK, btnCancel);
    setTabOrder(btnCancel, btnIgnoreAll);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    connect(btnIgnoreAll, &QPushButton::clicked, this,
            [this] { Guarded([this] { btnIgnoreAllClick(); }); });
    // Places the row now that Ignore All exists; the handler leaves the buttons alone before that.
    pnlButtonsResize(pnlButtons);
}

void TdlgResolve::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    NameMissingFile();
}

void TdlgResolve::NameMissingFile()
{
    fName = ExtractFileName(FileName);
    fPath = ExtractFilePath(FileName);
    SetDialogCaption((XRef ? "Missing External Reference - " : "Missing External Font - ") + fName);
    Label1->setText(QString::fromStdString("The referenced file " + fName +
                                           " cannot be located.\n\n"
                                           "  Press Browse to locate the file.\n"
                                           "  Press Ignore to skip the file.\n"
                                           "  Press Ignore All to skip all references."));
    setProperty("tarnMessage", Label1->text());
}

std::string TdlgResolve::BrowseFilter() const
{
    // Fonts take one fixed filter, whatever the extension.
    if (!XRef)
        return "Shape Entity SHX|*.shx|";
    const std::string ext = ExtractFileExt(FileName);
    if (SameText(ext, ".dwg"))
        return "AutoCAD DWG|*.dwg|";
    if (SameText(ext, ".dwf"))
        return "AutoCAD DWF|*.dwf|";
    if (SameText(ext, ".pdf"))
        return "Acrobat Portable Document|*.pdf|";
    // The extension brings its own dot, so logo.png gives "Image file|*.png|".
    return "Image file|*" + ext + "|";
}

void TdlgResolve::btnOKClick()
{
    auto dialog = std::make_unique<TdlgShellOpenAdv>(this);
    dialog->SetAppColor(AppColor());
    dialog->SetStyle(Theme());
    dialog->SetSingleFileMode(true);
    dialog->SetDialogCaption("Locate " + fName);
    dialog->SetUseINI(true);
    // The section comes before the file, because SetINIFile reads settings at once.
    dialog->SetINISection("DWG Resolve Open Dialog");
    dialog->SetINIFile(PosSaver->IniName());
    dialog->HelpFile = HelpFile;
    dialog->HelpContext = HelpContext;
    dialog->SetFilter(BrowseFilter());
    // The index is checked against the filter's items, so the filter has to be in place first.
    dialog->SetFilterIndex(0);
    // Given after SetINIFile, which replaces the initial path with the stored one.
    dialog->SetInitialPath(BasePath);
    dialog->SetIsLookup(true);
    dialog->SetLookupFile(fName);
    const int answer = dialog->ShowModal();
    // What the nested dialog kept for its caller is this click's error: this form shows it and
    // the question stays open.
    if (std::exception_ptr error = dialog->TakePendingException())
        std::rethrow_exception(error);
    // Another name, or a cancelled search, changes nothing and leaves the question on screen.
    if (answer == mrOk && SameText(ExtractFileName(dialog->FileName()), fName)) {
        FileName = ShortestReferencePath(BasePath, dialog->FileName());
        SetModalResult(mrOk);
    }
}

void TdlgResolve::btnIgnoreAllClick()
{
    // Ignore ends with the same mrCancel, so this flag is what tells the two apart.
    IgnoreAll = true;
    SetModalResult(mrCancel);
}

// Browse, Ignore and Ignore All side by side, centred in the bottom panel.
void TdlgResolve::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    if (btnIgnoreAll == nullptr)
        return;
    // The 16 is the two gaps of 8. With three buttons of 75 in a panel of 380 this is (380 - 225 -
    // 16) / 2 = 69, so they start at 69, 152 and 235.
    const int left =
        (pnlButtons->width() - btnOK->width() - btnCancel->width() - btnIgnoreAll->width() - 16) /
        2;
    btnOK->move(left, btnOK->y());
    btnCancel->move(left + btnOK->width() + 8, btnOK->y());
    btnIgnoreAll->move(btnCancel->x() + btnCancel->width() + 8, btnOK->y());
}

} // namespace tarn
