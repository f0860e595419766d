/*
 * Wraps the style-set editor frame in a dialog and offers it through the IStyleSetEditor
 * interface. The list, images, colour dialog and style index are passed straight on to StyleFrame,
 * which does the editing, so the dialog keeps no copy of them. FormShow hands the frame the
 * current look, and OK has the frame write its tree back before the dialog ends with mrOk. Backup
 * and Restore are left to handlers set from outside.
 */
#include "ui/dlgAdvStyleSet.h"

#include "platform/core/ScopeExit.h"
#include "ui/DialogParts.h"
#include "ui/frmAdvStyleSet.h"
#include "widgets/AlignLayout.h"
#include "widgets/FormPosSaver.h"
#include "widgets/HelpGlyph.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"

#include <QGuiApplication>
#include <QTreeView>

namespace tarn {

TdlgAdvStyleSet::TdlgAdvStyleSet(QWidget* parent) : TdlgAdvBasePanelNP(parent)
{
    setWindowTitle("Style Sets");
    BorderStyle = bsSizeable;
    SetSizeableDialog(*this, false);
    setMinimumSize(521, 406);
    resize(521, 406);
    PosSaver->DefaultWidth = 521;
    PosSaver->DefaultHeight = 406;
    HelpContext = 3050;
    SetINISection("Style Set Dialog");
    SetUseINI(true);
    AlignButtonPanelBottom(49);

    // OK must not end the dialog by itself: btnOKClick sets the result once the list has been
    // written.
    btnOK->SetModalResult(mrNone);
    connect(btnOK, &QPushButton::clicked, this, [this] { Guarded([this] { btnOKClick(); }); });
    btnHelp = new TTarnAdvGlowButton("Help", pnlButtons);
    btnHelp->resize(btnCancel->size());
    btnHelp->setIcon(HelpGlyph());
    btnHelp->setIconSize(btnOK->iconSize());
    connect(btnHelp, &QPushButton::clicked, this,
            [this] { Guarded([this] { FormHelp(HelpContext); }); });
    btnBackup = new TTarnAdvGlowButton("Backup", pnlButtons);
    btnBackup->resize(btnCancel->size());
    connect(btnBackup, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            // The handler is optional; without one the button does nothing.
            if (OnBackup)
                OnBackup(this);
        });
    });
    btnRestore = new TTarnAdvGlowButton("Restore", pnlButtons);
    btnRestore->resize(btnCancel->size());
    btnRestore->setToolTip("Change to default settings");
    btnRestore->setProperty("helpContext", 2600);
    connect(btnRestore, &QPushButton::clicked, this, [this] {
        Guarded([this] {
            if (OnRestore)
                OnRestore(this);
        });
    });

    StyleFrame = new TfrmAdvStyleSet(pnlDlgMain);
    SetAlign(StyleFrame, alClient);
    // The frame's messages are shown by the dialog's own DoMessage, and the answer goes back to
    // the frame through the result reference.
    StyleFrame->OnMessage = [this](const std::string& caption, const std::string& text,
                                   TMsgDlgType type, TMsgDlgButtons buttons, int helpContext,
                                   TMsgDlgBtn defaultButton, int& result, TObject*) {
        result = DoMessage(caption, text, type, buttons, helpContext, defaultButton);
    };
    setTabOrder(btnOK, btnCancel);
    AlignControls(this);
    pnlButtonsResize(pnlButtons);
}

TdlgAdvStyleSet::~TdlgAdvStyleSet()
{
    // The frame is a child widget and is destroyed after this body has run, while its handler
    // holds this pointer. Clearing it keeps a late message from reaching a dialog that is partly
    // gone.
    StyleFrame->OnMessage = nullptr;
}

void TdlgAdvStyleSet::SetSetList(TStyleStringList* list)
{
    StyleFrame->SetList = list;
}

void TdlgAdvStyleSet::SetStyleImages(TImageList* images)
{
    StyleFrame->SetImageList(images);
}

void TdlgAdvStyleSet::SetTreeImages(TImageList* images)
{
    StyleFrame->SetTreeImages(images);
}

void TdlgAdvStyleSet::SetSelectColorDialog(TSelectColorDlg* dialog)
{
    StyleFrame->SetSelectColorDialog(dialog);
}

void TdlgAdvStyleSet::Initialize()
{
    StyleFrame->Initialize();
}

int TdlgAdvStyleSet::StyleIndex() const
{
    return StyleFrame->StyleIndex();
}

void TdlgAdvStyleSet::SetStyleIndex(int index)
{
    StyleFrame->SetStyleIndex(index);
}

bool TdlgAdvStyleSet::StylesChanged() const
{
    return StyleFrame->Changed();
}

void TdlgAdvStyleSet::btnOKClick()
{
    {
        // The hourglass while the tree is written back, the previous cursor afterwards.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Qt stacks override cursors, so the one set above needs exactly one restore. The scope
        // guard does it even when ReloadList throws.
        const TScopeExit hourglass([] { QGuiApplication::restoreOverrideCursor(); });
        StyleFrame->ReloadList();
    }
    // Reached after a successful write; if ReloadList throws, mrOk is not set.
    SetModalResult(mrOk);
}

// The INI file, theme and colour are passed on at show time, so values set on the dialog after its
// construction still reach the frame.
void TdlgAdvStyleSet::FormShow()
{
    TdlgAdvBasePanelNP::FormShow();
    StyleFrame->INIFile = INIFile();
    StyleFrame->PanelStyle = tsOffice2013White;
    StyleFrame->FormStyle = Theme();
    StyleFrame->AppColor = AppColor();
    StyleFrame->tvStyles->setFocus();
}

// Help on the left; Backup and Restore centred, Backup ending 4 pixels left of the middle.
void TdlgAdvStyleSet::pnlButtonsResize(TObject* sender)
{
    TdlgAdvBasePanelNP::pnlButtonsResize(sender);
    // btnRestore is made last of the three buttons, so once it exists btnHelp and btnBackup do
    // too. The constructor aligns the panel before any of them is made.
    if (btnRestore == nullptr)
        return;
    btnHelp->move(8, btnOK->y());
    // A panel of 521 has its middle at 260; with a Backup width of 80 that button runs from 176 to
    // 256 and Restore starts at 264.
    btnBackup->move(pnlButtons->width() / 2 - btnBackup->width() - 4, btnOK->y());
    btnRestore->move(btnBackup->x() + btnBackup->width() + 8, btnOK->y());
}

// The result is the dialog seen through its interface; EditorForm gives the form itself.
IStyleSetEditor* MakeStyleSetEditor(QWidget* owner)
{
    return new TdlgAdvStyleSet(owner);
}

} // namespace tarn
