// Browsing of the drawing open dialog: folders, shortcut buttons, recent folders, the list's
// default command, typed names and OK.

#include "Components/oem/TarnPaths.h"
#include "Components/oem/TarnStrings.h"
#include "display/TarnCursors.h"
#include "files/AeroWizardButton.h"
#include "files/JamShellList.h"
#include "files/OpenDialogFiles.h"
#include "files/TarnJamShellCombo.h"
#include "files/dlgShellOpenAdv.h"
#include "platform/folders/SpecialFolders.h"
#include "platform/qt/QtConvert.h"
#include "platform/shell/HelpViewer.h"
#include "widgets/MRUFileList.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvComboBox.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvMessageDlg.h"
#include "widgets/dlgAdvMessage.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGuiApplication>
#include <QMenu>
#include <QToolButton>
#include <QTreeView>

namespace tarn {

namespace {

// Recognises a UNC path by its prefix, with backslashes or forward slashes. Searching backwards
// from position 0 can only match at the start, so this works as a starts-with test.
bool IsNetworkPath(const std::string& path)
{
    return path.rfind("\\\\", 0) == 0 || path.rfind("//", 0) == 0;
}

// A symbolic link or a Windows shortcut file.
bool IsShortcutItem(const QFileInfo& info)
{
    return info.isSymLink() || IsShortcutFile(FromQString(info.fileName()));
}

} // namespace

std::string TdlgShellOpenAdv::ListFolder() const
{
    return FromQString(JamShellList1->Folder());
}

QString TdlgShellOpenAdv::DocumentsFolder() const
{
    return ToQString(SpecialFolderPath(sfDocuments));
}

std::string TdlgShellOpenAdv::MappedPath(const std::string& path)
{
    // Local paths come back unchanged, trailing delimiter included. Only network paths go through
    // the drive mapper and lose that delimiter.
    if (!IsNetworkPath(path))
        return path;
    mapper_.SuppressErrors = true;
    return ExcludeTrailingPathDelimiter(mapper_.MapDrive(path));
}

// Moves the list first and brings the combo, the tree and Move Up along only if the list accepted
// the folder. An empty path or a refusal returns false and changes none of them. The recent
// folders and fFolderListIndex are left to the caller.
bool TdlgShellOpenAdv::GoToFolder(const std::string& path)
{
    if (path.empty() || !JamShellList1->SetFolder(ToQString(MappedPath(path))))
        return false;
    ListFolderChanged();
    return true;
}

void TdlgShellOpenAdv::EnterFolder(const QString& path)
{
    GoToFolder(FromQString(path));
}

// The combo, the tree and Move Up follow the list's folder.
void TdlgShellOpenAdv::ListFolderChanged()
{
    QStringList recent;
    for (const std::string& folder : mruFolder->Items())
        recent << ToQString(folder);
    JamShellCombo1->ShowFolder(JamShellList1->Folder(), recent);
    MoveUpBtn->setEnabled(!JamShellList1->IsComputer());
    // The flag marks the tree changes below as made by code and not by the user. It must be
    // lowered again afterwards, or later clicks in the tree would look like part of this update.
    fSyncingTree = true;
    if (JamShellList1->IsComputer()) {
        JamShellTree1->clearSelection();
    } else {
        const QModelIndex index = treeModel_->index(JamShellList1->Folder());
        JamShellTree1->setCurrentIndex(index);
        JamShellTree1->scrollTo(index);
    }
    fSyncingTree = false;
}

// Click handlers call this first. With the help cursor on, the click is used up: the topic is
// shown if there is a help file, the cursor goes back to normal, and true tells the caller to do
// nothing else. With another cursor it returns false and the click goes on as usual.
bool TdlgShellOpenAdv::ShowContextHelp(int helpContext)
{
    if (ScreenCursor() != crHelp)
        return false;
    if (!HelpFile.empty())
        HelpViewer().ShowTopic(HelpFile, helpContext);
    SetScreenCursor(crDefault);
    return true;
}

// ---- Shortcut buttons and recent folders ------------------------------------------------------

void TdlgShellOpenAdv::ShortcutClick(QToolButton* button)
{
    if (ShowContextHelp(button->property("helpContext").toInt()))
        return;
    // The computer view is not a folder, so it leaves before the recent list is touched.
    if (button == sbMyComp) {
        JamShellList1->ShowComputer();
        ListFolderChanged();
        return;
    }
    // Alt with a selected item reassigns the button and does not navigate, whatever the answer.
    // The new folder is the one holding the item: /jobs/a/plan.dwg gives /jobs/a. With nothing
    // selected, Alt is ignored and the button works as on a plain click.
    if (button == sbCustom && (QGuiApplication::keyboardModifiers() & Qt::AltModifier) &&
        JamShellList1->HasSelection()) {
        const std::string folder = ExcludeTrailingPathDelimiter(
            ExtractFilePath(FromQString(JamShellList1->SelectedPath())));
        const std::string text = "Press Yes to change the folder for the " + CustomButtonCaption() +
                                 "button to " + "\r\n" + folder + "." + "\r\n\r\n" +
                                 "Otherwise Press No.";
        if (TarnMessageDlg->TarnMessageDlg("Change Folder", text, mtConfirmation,
                                           TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes)
            fCustomButtonPath = folder;
        return;
    }
    if (button == sbMyDocs) {
        GoToFolder(FromQString(DocumentsFolder()));
    } else {
        if (button == sbDesktop)
            GoToFolder(SpecialFolderPath(sfDesktop));
        else if (button == sbTemp)
            GoToFolder(SpecialFolderPath(sfTemp));
        else if (button == sbCustom)
            GoToFolder(fCustomButtonPath.empty() ? FromQString(DocumentsFolder())
                                                 : fCustomButtonPath);
        ProcessMessages();
    }
    // The folder recorded is the one the list really shows, so a shortcut that could not be
    // entered is not added. GoToFolder updated the combo before AddItem ran, hence the second
    // ListFolderChanged, which hands it the extended recent list.
    if (!JamShellList1->IsComputer()) {
        mruFolder->AddItem(ListFolder());
        UpdateBackForward();
        ListFolderChanged();
    }
}

// Index 0 is the Forward end of the recent list, and Back walks towards higher indexes. With 3
// folders, index 1 enables both buttons, index 2 only Forward and index 0 only Back. An empty list
// enables neither.
void TdlgShellOpenAdv::UpdateBackForward()
{
    const int count = static_cast<int>(mruFolder->Items().size());
    AeroWizardButton1->SetForwardEnabled(fFolderListIndex > 0);
    AeroWizardButton1->SetBackEnabled(fFolderListIndex < count - 1);
}

void TdlgShellOpenAdv::BackClick()
{
    if (ShowContextHelp(5850))
        return;
    const int count = static_cast<int>(mruFolder->Items().size());
    // The bound is tested before the index moves, so it stays inside the list. AddItem is not
    // called here: stepping through the folders must not alter the list being stepped through.
    if (fFolderListIndex + 1 < count) {
        ++fFolderListIndex;
        GoToFolder(mruFolder->Items()[static_cast<size_t>(fFolderListIndex)]);
    }
    UpdateBackForward();
}

void TdlgShellOpenAdv::ForwardClick()
{
    if (ShowContextHelp(5850))
        return;
    // The mirror of BackClick: it steps towards index 0 and stops there.
    if (fFolderListIndex > 0) {
        --fFolderListIndex;
        GoToFolder(mruFolder->Items()[static_cast<size_t>(fFolderListIndex)]);
    }
    UpdateBackForward();
}

void TdlgShellOpenAdv::RebuildFolderMenu()
{
    // The old actions go before the help test, so a click that asks for help leaves the menu
    // empty.
    popFolder->clear();
    if (ShowContextHelp(5850))
        return;
    for (const std::string& folder : mruFolder->Items()) {
        QAction* item = popFolder->addAction(QDir::toNativeSeparators(ToQString(folder)));
        // The folder is captured by value, because the action outlives the loop and its own
        // handler changes the list the reference points into.
        connect(item, &QAction::triggered, this, [this, folder] {
            Guarded([&] {
                mruFolder->AddItem(folder);
                GoToFolder(folder);
                fFolderListIndex = 0;
                UpdateBackForward();
            });
        });
    }
}

void TdlgShellOpenAdv::MoveUpClick()
{
    if (ShowContextHelp(5210) || JamShellList1->IsComputer())
        return;
    QDir dir(JamShellList1->Folder());
    // At a root, or when the parent cannot be entered, the next level up is the computer view.
    if (dir.isRoot() || !dir.cdUp()) {
        JamShellList1->ShowComputer();
        ListFolderChanged();
        return;
    }
    GoToFolder(FromQString(dir.absolutePath()));
}

void TdlgShellOpenAdv::ListViewClick(int viewStyle)
{
    if (ShowContextHelp(0))
        return;
    JamShellList1->SetViewStyle(viewStyle);
    // Both buttons are set from the style the list reports, not from the argument, so they agree
    // with what is on screen.
    ListBtn->setChecked(JamShellList1->ViewStyle() == TJamShellList::vsList);
    DetailsBtn->setChecked(JamShellList1->ViewStyle() == TJamShellList::vsReport);
}

void TdlgShellOpenAdv::TypeCbChange()
{
    JamShellList1->SetFilter(ToQString(TypeItemListFilter(FromQString(TypeCb->currentText()))));
}

// ---- The list's default command, shortcuts and OK ---------------------------------------------

void TdlgShellOpenAdv::JamShellList1DblClick()
{
    // While a preview is running the command is ignored, so it cannot act on a half-loaded file.
    if (fBusy || !JamShellList1->HasSelection())
        return;
    const QString path = JamShellList1->SelectedPath();
    const QFileInfo info(path);
    // isDir() also answers true for a link to a folder, so links are excluded here and reach
    // FollowShortcut. In the computer view the item is entered without looking at its type.
    if (JamShellList1->IsComputer() || (info.isDir() && !info.isSymLink())) {
        EnterFolder(path);
        return;
    }
    if (info.isSymLink()) {
        FollowShortcut(path);
        return;
    }
    // A Windows shortcut file has no target here: it is never followed.
    if (IsShortcutFile(FromQString(path)))
        return;
    if (!info.isFile() || !IsDrawingFile(FromQString(path)))
        return;
    // A double click can arrive before the posted preview has run. Previewing now makes the state
    // of OK belong to this file and not to the one before it.
    CatchUpPreview();
    if (btnOK->isEnabled())
        btnOKClick(JamShellList1);
}

// A symbolic link to a folder goes there; to a file, to that file's folder with the file
// selected. A link whose target is missing is not followed.
void TdlgShellOpenAdv::FollowShortcut(const QString& path)
{
    const QFileInfo target(QFileInfo(path).symLinkTarget());
    // A path without a link target gives an empty name, which fails this test too.
    if (!target.exists())
        return;
    if (target.isDir()) {
        GoToFolder(FromQString(target.absoluteFilePath()));
        return;
    }
    if (GoToFolder(FromQString(target.absolutePath())))
        JamShellList1->SelectPath(target.absoluteFilePath());
}

// Decides in a fixed order: a typed file is selected first, then folders and shortcuts are
// followed, then a drawing closes the dialog. Only after that is the text taken as a filter, a
// folder or a missing file.
void TdlgShellOpenAdv::btnOKClick(QObject* sender)
{
    // The list is left out of the help test because a double click passes it as the sender and is
    // no click on a control with its own topic.
    if (auto* control = qobject_cast<QWidget*>(sender);
        control != nullptr && control != JamShellList1 &&
        ShowContextHelp(control->property("helpContext").toInt()))
        return;
    const QString text = FilenameEd->text();
    const bool pattern =
        text.isEmpty() || text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'));
    // A name the user typed after the last selection is what OK is asked for.
    const QString typed = !fNameTyped || pattern || JamShellList1->IsComputer()
                              ? QString()
                              : QDir(JamShellList1->Folder()).absoluteFilePath(text);
    // The preview writes the selected file's full path into the edit, which also counts as a
    // change. Comparing the paths without regard to case keeps that text from passing for another
    // file.
    const bool typedOther = !typed.isEmpty() &&
                            QDir::cleanPath(typed).compare(JamShellList1->SelectedPath(),
                                                           Qt::CaseInsensitive) != 0;
    // Once the typed file is selected, the flag is cleared and OK starts over. The second pass
    // then sees no typed name and takes the selection, so it does not recurse again.
    if (typedOther && QFileInfo(typed).isFile() && JamShellList1->SelectPath(typed)) {
        fNameTyped = false;
        btnOKClick(sender);
        return;
    }
    if (!JamShellList1->HasSelection() && !typedOther)
        return;
    const QString path = JamShellList1->SelectedPath();
    const QFileInfo info(path);
    if (!typedOther &&
        (JamShellList1->IsComputer() || info.isDir() || IsShortcutItem(info))) {
        JamShellList1DblClick();
        return;
    }
    // A double click has the list as its sender, so the tag is 0 and both flags are cleared,
    // whatever an earlier press left in them.
    const int tag =
        qobject_cast<TAdvGlowButton*>(sender) != nullptr ? sender->property("Tag").toInt() : 0;
    fLoadAllPages = tag == 1;
    fLoadAllFiles = tag == 2;
    if (!typedOther && info.isFile() && IsDrawingFile(FromQString(path))) {
        // The preview decides whether OK is allowed. If it disables the button, the dialog stays
        // open.
        CatchUpPreview();
        if (!btnOK->isEnabled())
            return;
        // The answer does not matter here, since a Yes has already called OnChangeToVector. The
        // file is accepted either way.
        if (fEnableAcrobat && SameText(ExtractFileExt(FromQString(path)), ".pdf"))
            ShowAcrobatReminder();
        fInitialPath = FromQString(info.absolutePath());
        SetModalResult(mrOk);
        return;
    }
    if (pattern) {
        JamShellList1->SetFilter(text.isEmpty() ? QStringLiteral("*") : text);
        return;
    }
    // The text is tried as a path of its own first, and then below the list's folder.
    if (QFileInfo(text).isDir()) {
        EnterFolder(text);
        FilenameEd->selectAll();
        return;
    }
    const QString inList = QDir(JamShellList1->Folder()).filePath(text);
    if (!JamShellList1->IsComputer() && QFileInfo(inList).isDir()) {
        EnterFolder(inList);
        FilenameEd->selectAll();
        return;
    }
    // A name that exists but could not be opened gets no message, because the one below would be
    // untrue.
    if (typed.isEmpty() || QFileInfo::exists(typed))
        return;
    DoMessage(FromQString(windowTitle()), "File does not exist: " + FromQString(text), mtError,
              TMsgDlgButtons{mbOK}, 0, mbOK);
    FilenameEd->selectAll();
}

// Typing a folder goes there; typing a file of the list selects it and asks for its preview.
void TdlgShellOpenAdv::FilenameEdChange()
{
    // Set before the early returns, so that each text change counts. ListSelectionChange clears it
    // again.
    fNameTyped = true;
    // Only text typed by the user navigates. The preview fills the edit while fBusy is set and
    // must not start another move.
    if (!FilenameEd->hasFocus() || fBusy)
        return;
    const QString text = FilenameEd->text();
    const QFileInfo info(text);
    if (info.isDir()) {
        if (QDir::cleanPath(info.absoluteFilePath()) != JamShellList1->Folder())
            EnterFolder(text);
        return;
    }
    // The preview is posted and not run here, so typing is not held up by loading a file.
    if (info.isFile() && JamShellList1->SelectPath(info.absoluteFilePath()))
        PostPreviewRequest();
}

} // namespace tarn
