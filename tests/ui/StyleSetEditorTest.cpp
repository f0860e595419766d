/*
 * Tests the style set editor at two levels. The frame tests give TfrmAdvStyleSet a list of text
 * lines, work on the tree of sets and styles built from it, and read the nodes or the rewritten
 * list. The dialog tests start from a style set loaded from a file and run its modal editor
 * through Execute, with scripted answers acting as the user. Changes go from a control to the
 * selected node and from the tree to the list; in the dialog, OK also brings them to the file,
 * while Cancel drops them.
 */
#include "ui/dlgAdvStyleSet.h"
#include "ui/frmAdvStyleSet.h"

#include "platform/shell/ScriptedAnswers.h"
#include "ui/TarnAdvColorLookup.h"
#include "ui/TarnAdvFillStyleLookup.h"
#include "ui/TarnStyleExample.h"
#include "ui/dlgAdvFillStyle.h"
#include "widgets/AdvStyleSet.h"
#include "widgets/TarnAdvEdit.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvGroupBox.h"
#include "widgets/TarnAdvStyleComboBox.h"
#include "widgets/UiExceptions.h"

#include "tests/platform/settings/TempFolder.h"
#include "tests/support/Screenshot.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTreeView>
#include <gtest/gtest.h>

namespace tarn {
namespace {

using testing_support::ReadAll;
using testing_support::TempFolder;
using testing_support::WriteAll;

// Longer than the 255 characters a caption keeps, so loading has to shorten it.
const std::string kLongName(300, 'L');

// Sets with good and bad fields, a long name and a header without a number.
std::vector<std::string> FileLines()
{
    return {"[Default]=0",
            "  Default=0,0,0,1,2,1",
            "  Second=65280,2,1,2,5,5,4,",
            "[Walls]=2",
            "  Exterior=255,12,0,2,3,3,4,EX",
            "  Bad=x,y,z,w,v",
            "  " + kLongName + "=16711680,3,4,8,40,9,4,",
            "[Roofs]=abc",
            "  Tiles=128,5,2,3,7,7,4,"};
}

// Shows the frame on its own, without the dialog, on the lines of FileLines. Messages are recorded
// as caption and text joined by a bar instead of opening a box.
class StyleSetFrameTest : public ::testing::Test {
protected:
    StyleSetFrameTest()
    {
        // The list has to be assigned before Initialize, which throws without one.
        list.Lines = FileLines();
        frame.SetList = &list;
        frame.resize(505, 313);
        frame.OnMessage = [this](const std::string& caption, const std::string& text, TMsgDlgType,
                                 TMsgDlgButtons, int, TMsgDlgBtn, int&,
                                 TObject*) { messages.push_back(caption + "|" + text); };
        frame.Initialize();
        frame.show();
    }
    // The body runs before the members are destroyed, so the frame is still there to be captured
    // in its final state.
    ~StyleSetFrameTest() override { tarn::test::SaveTestScreenshot(frame); }

    // Takes the row in the tree, not the style index: Set(1) is Walls, whose index is 2. Rows
    // shift when nodes are moved, added or deleted, so a call after such a step may give another
    // node.
    TStyleNode* Set(int i) { return static_cast<TStyleNode*>(frame.Root()->child(i)); }
    TStyleNode* Style(int set, int i) { return static_cast<TStyleNode*>(Set(set)->child(i)); }
    std::vector<std::string> Captions(QStandardItem* parent)
    {
        std::vector<std::string> captions;
        for (int i = 0; i < parent->rowCount(); ++i)
            captions.push_back(parent->child(i)->text().toStdString());
        return captions;
    }

    // Declared before the frame, which keeps a pointer to it, and so destroyed after it.
    TStyleStringList list;
    TfrmAdvStyleSet frame;
    std::vector<std::string> messages;
};

TEST_F(StyleSetFrameTest, TreeHoldsTheFileWithDefaultsForBadFields)
{
    EXPECT_EQ("Style Sets", frame.Root()->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"Default", "Walls", "Roofs"}), Captions(frame.Root()));
    EXPECT_EQ(2, Set(1)->StyleIndex);
    EXPECT_EQ(7, Set(2)->StyleIndex) << "a header without a number takes its list position";
    const TStyleNode* exterior = Style(1, 0);
    EXPECT_EQ(255, exterior->LineColor);
    EXPECT_EQ(veskpsCustom, exterior->PointStyle);
    EXPECT_EQ("EX", exterior->PointText);
    const TStyleNode* bad = Style(1, 1);
    // None of Bad's fields is a number, and each falls back to its own default: color 0, a cross,
    // a solid line of width 1 and fill 4. One bad field does not drop the style.
    EXPECT_EQ(0, bad->LineColor);
    EXPECT_EQ(veskpsCross, bad->PointStyle);
    EXPECT_EQ(psSolid, bad->LineStyle);
    EXPECT_EQ(1, bad->LineWidth);
    EXPECT_EQ(4, bad->FillStyle);
    EXPECT_EQ(5, bad->StyleIndex) << "its list position";
    EXPECT_EQ(std::string(255, 'L'), Style(1, 2)->text().toStdString());
    // The highest index is 9, that of the long-named style.
    EXPECT_EQ(9, frame.HighestIndex());
    EXPECT_TRUE(frame.AllowEdit);
    EXPECT_FALSE(frame.Changed());

    // A second frame that never gets a list, to show that Initialize refuses to run and says why.
    TfrmAdvStyleSet unset;
    try {
        unset.Initialize();
        FAIL() << "no exception";
    } catch (const eStyleSetException& e) {
        EXPECT_STREQ("StringList not assigned", e.what());
    }
}

TEST_F(StyleSetFrameTest, DefaultsKeepCaptionAndPlaceWhileAddingStaysOpen)
{
    // The first set and its first style are both called Default, and both are fixed in caption and
    // place.
    for (TStyleNode* node : {Set(0), Style(0, 0)}) {
        frame.Select(node);
        SCOPED_TRACE(node->text().toStdString());
        EXPECT_TRUE(frame.edtCaption->isReadOnly());
        EXPECT_FALSE(frame.btnDelete->isEnabled());
        EXPECT_FALSE(frame.btnMoveUp->isEnabled());
        EXPECT_FALSE(frame.btnMoveDown->isEnabled());
        EXPECT_TRUE(frame.btnAddGroup->isEnabled());
        EXPECT_TRUE(frame.btnAddStyle->isEnabled());
        // The handlers are called directly because click() does nothing on a disabled button; they
        // have to refuse by themselves too.
        frame.btnDeleteClick();
        frame.btnMoveDownClick();
    }
    EXPECT_EQ((std::vector<std::string>{"Default", "Second"}), Captions(Set(0)));
    EXPECT_EQ((std::vector<std::string>{"Default", "Walls", "Roofs"}), Captions(frame.Root()));

    // The root is only a heading: it has no caption to edit, and no set can be added from it.
    frame.Select(frame.Root());
    EXPECT_FALSE(frame.pnlCaption->isVisible());
    EXPECT_FALSE(frame.btnAddGroup->isEnabled());

    // Both nodes stand right below a Default. The button is enabled, yet the click must not push
    // Default out of first place, and a refused move does not count as a change.
    for (TStyleNode* node : {Style(0, 1), Set(1)}) {
        frame.Select(node);
        SCOPED_TRACE(node->text().toStdString());
        EXPECT_TRUE(frame.btnMoveUp->isEnabled());
        frame.btnMoveUp->click();
    }
    EXPECT_EQ((std::vector<std::string>{"Default", "Second"}), Captions(Set(0)));
    EXPECT_EQ((std::vector<std::string>{"Default", "Walls", "Roofs"}), Captions(frame.Root()));
    EXPECT_FALSE(frame.Changed());
}

TEST_F(StyleSetFrameTest, MovedNodesKeepTheirValues)
{
    // Exterior trades places with Bad and stays selected. Its index remains 3, as an index belongs
    // to the style and not to its row.
    frame.Select(Style(1, 0));
    frame.btnMoveDown->click();
    EXPECT_EQ("Exterior", frame.Selected()->text().toStdString());
    EXPECT_EQ((std::vector<std::string>{"Bad", "Exterior", std::string(255, 'L')}),
              Captions(Set(1)));
    EXPECT_EQ("EX", Style(1, 1)->PointText);
    EXPECT_EQ(3, Style(1, 1)->StyleIndex);
    EXPECT_EQ(3, frame.StyleIndex());

    frame.Select(Set(2));
    // Moving a set takes its styles along: Roofs arrives in row 1 with Tiles, and Walls keeps all
    // three of its own.
    frame.btnMoveUp->click();
    EXPECT_EQ((std::vector<std::string>{"Default", "Roofs", "Walls"}), Captions(frame.Root()));
    EXPECT_EQ(7, Set(1)->StyleIndex);
    EXPECT_EQ((std::vector<std::string>{"Tiles"}), Captions(Set(1)));
    EXPECT_EQ(7, Style(1, 0)->FillStyle);
    EXPECT_EQ(3, Set(2)->rowCount());
    EXPECT_TRUE(frame.Changed());
}

TEST_F(StyleSetFrameTest, CustomTextKeepsThreeCharactersAndNoComma)
{
    frame.Select(Style(1, 0));
    // Exterior has the custom marker, the one that shows this edit.
    ASSERT_TRUE(frame.edtCustomText->isVisible());
    frame.edtCustomText->setFocus();
    frame.edtCustomText->selectAll();
    QTest::keyClicks(frame.edtCustomText, "WXYZ");
    // The node takes three characters at once, while the edit goes on showing all four until
    // Return puts the stored text back.
    EXPECT_EQ("WXY", Style(1, 0)->PointText);
    EXPECT_EQ("WXYZ", frame.edtCustomText->text().toStdString());
    QTest::keyClick(frame.edtCustomText, Qt::Key_Return); // leaves the edit's text as stored
    EXPECT_EQ("WXY", frame.edtCustomText->text().toStdString());

    frame.edtCustomText->clear();
    // A comma separates the fields of a stored line, so one inside the marker text would be read
    // as the end of the field.
    QTest::keyClicks(frame.edtCustomText, "P,Q");
    EXPECT_EQ("PQ", frame.edtCustomText->text().toStdString()) << "a typed comma is dropped";
    frame.edtCustomText->clear();
    QApplication::clipboard()->setText("A,B");
    frame.edtCustomText->paste();
    EXPECT_EQ("AB", frame.edtCustomText->text().toStdString()) << "a pasted comma too";
    EXPECT_EQ("AB", Style(1, 0)->PointText);

    // Any marker but the custom one has no text, so the edit disappears. Entry 3 of the combo box
    // is the circle.
    frame.cmbPointStyle->setCurrentIndex(3);
    EXPECT_FALSE(frame.edtCustomText->isVisible());
    EXPECT_EQ(veskpsCircle, Style(1, 0)->PointStyle);
}

TEST_F(StyleSetFrameTest, NewNodesNumberAboveTheHighestEverSeen)
{
    frame.Select(Style(1, 2)); // index 9, the highest
    // After this the highest index left in the tree is 7. The next node still gets 10, not 8, so
    // the index of a deleted style is not given to a new one.
    frame.btnDelete->click();
    EXPECT_EQ(2, Set(1)->rowCount());
    frame.Select(Style(1, 0));
    frame.btnAddStyle->click();
    const TStyleNode* added = frame.Selected();
    EXPECT_EQ("New", added->text().toStdString());
    EXPECT_EQ(10, added->StyleIndex);
    // Color 255 and fill 3 are also the values of Exterior, the style selected when the button was
    // clicked.
    EXPECT_EQ(255, added->LineColor);
    EXPECT_EQ(3, added->FillStyle);
    EXPECT_EQ(1, added->row()) << "right after the selected style";
    // The selection is a style inside Walls, so the new set goes to row 2 and Roofs moves down to
    // row 3. Sets and styles draw on the same count: 10 for the style, 11 for the set, 12 for the
    // style added next.
    frame.btnAddGroup->click();
    EXPECT_EQ(11, frame.Selected()->StyleIndex);
    EXPECT_EQ(2, frame.Selected()->row()) << "after the set holding the selection";
    frame.btnAddStyle->click();
    EXPECT_EQ(12, frame.Selected()->StyleIndex);
    EXPECT_EQ("New", Style(2, 0)->text().toStdString()) << "appended to the selected set";
}

TEST_F(StyleSetFrameTest, CaptionsWithAnEqualsSignAreRefused)
{
    frame.Select(Style(1, 0));
    // Setting the text runs the same check as typing. The equals sign ends the caption in a stored
    // line, so the caption is refused with one message, and node and edit both go back to
    // Exterior.
    frame.edtCaption->setText("Wall=Ext");
    EXPECT_EQ((std::vector<std::string>{"Style Sets|" + StyleCaptionError("Wall=Ext")}), messages);
    EXPECT_EQ("Exterior", Style(1, 0)->text().toStdString());
    EXPECT_EQ("Exterior", frame.edtCaption->text().toStdString());
    EXPECT_FALSE(frame.Changed());
    frame.edtCaption->setText("External");
    EXPECT_EQ("External", Style(1, 0)->text().toStdString());
    EXPECT_TRUE(frame.Changed());
}

TEST_F(StyleSetFrameTest, ReloadListWritesEveryLineInFull)
{
    frame.Select(Style(1, 0));
    // A style may have the same name as its set, since only sets are written in brackets.
    frame.edtCaption->setText("Walls");
    frame.edtCustomText->setText("AB");
    frame.edtWidth->setText("1");
    frame.cmbFillStyle->SetSelection(7);
    // The test calls the change event itself after SetSelection, so that the frame's handler
    // passes the new fill to the node.
    frame.cmbFillStyle->OnChange(frame.cmbFillStyle);
    frame.ReloadList();
    // Only the edited fields of the renamed style differ: width 2 becomes 1, fill 3 becomes 7 and
    // EX becomes AB, with index 3 kept. Defaults and list positions taken at loading are now
    // written out, such as 7 for Roofs and the whole line of Bad, and the long caption is stored
    // in its shortened form.
    EXPECT_EQ("[Default]=0\r\n"
              "  Default=0,0,0,1,2,1,4,\r\n"
              "  Second=65280,2,1,2,5,5,4,\r\n"
              "[Walls]=2\r\n"
              "  Walls=255,12,0,1,7,3,4,AB\r\n"
              "  Bad=0,0,0,1,4,5,4,\r\n"
              "  " +
                  std::string(255, 'L') +
                  "=16711680,3,4,8,40,9,4,\r\n"
                  "[Roofs]=7\r\n"
                  "  Tiles=128,5,2,3,7,7,4,\r\n",
              list.Text());
}

TEST_F(StyleSetFrameTest, ControlsFollowTheSelectedStyleAndTheSampleShowsIt)
{
    // Tiles is 128,5,2,3,7,7,4, and each control below shows one of these fields.
    frame.Select(Style(2, 0));
    EXPECT_TRUE(frame.pnlStyle->isVisible());
    EXPECT_EQ(128, frame.cmbColor->SelectedColor());
    EXPECT_EQ(5, frame.cmbPointStyle->currentIndex());
    EXPECT_EQ(2, frame.cmbLineStyle->currentIndex());
    EXPECT_EQ("3", frame.edtWidth->text().toStdString());
    EXPECT_EQ(7, frame.cmbFillStyle->SelectedFill());
    EXPECT_EQ(128, frame.cmbFillStyle->FillColor());
    EXPECT_FALSE(frame.edtIndex->isVisible());
    EXPECT_EQ(21, frame.edtWidth->height());
    EXPECT_EQ(49, frame.edtWidth->width());
    frame.Sample->repaint();
    EXPECT_EQ(7, frame.Sample->FillStyle);
    EXPECT_EQ(3, frame.Sample->LineWidth);
    // A new color goes to the node and also to the fill lookup, which draws its patterns in the
    // line color.
    frame.cmbColor->SetSelectedColor(clBlue);
    EXPECT_EQ(clBlue, Style(2, 0)->LineColor);
    EXPECT_EQ(clBlue, frame.cmbFillStyle->FillColor());
    // A set has no style settings, so the panel is hidden and the frame answers -1 for the style
    // index.
    frame.Select(Set(2));
    EXPECT_FALSE(frame.pnlStyle->isVisible());
    EXPECT_EQ(-1, frame.StyleIndex());
    // Second and Bad both have index 5; the search goes down the tree and stops at Second.
    frame.SetStyleIndex(5);
    EXPECT_EQ("Second", frame.Selected()->text().toStdString()) << "the first with index 5";
    // An unknown index selects the Default set rather than leaving the old selection.
    frame.SetStyleIndex(99);
    EXPECT_EQ("Default", frame.Selected()->text().toStdString()) << "the first set";
}

TEST_F(StyleSetFrameTest, FillButtonOpensTheFillDialogWithTheEditorsSettings)
{
    TempFolder dir;
    frame.INIFile = dir.File("SirvellaXL.ini");
    frame.Select(Style(1, 0));
    ScopedScriptedAnswers script;
    // The answer must be waiting before FillButtonClick, which does not return until the dialog is
    // closed. It first checks that the dialog received the fill and color of Exterior, then picks
    // 20 and accepts.
    script->Push({"Select Fill Pattern", [](QDialog& d) {
                      auto& fill = static_cast<TdlgAdvFillStyle&>(d);
                      EXPECT_EQ(3, fill.FillPattern());
                      EXPECT_EQ(255, fill.LineColor);
                      EXPECT_EQ(5830, fill.HelpContext);
                      EXPECT_EQ("Fill Style Dialog", fill.INISection());
                      fill.SetFillPattern(20);
                      return mrOk;
                  }});
    frame.FillButtonClick();
    EXPECT_EQ(20, Style(1, 0)->FillStyle);
    EXPECT_EQ(20, frame.cmbFillStyle->SelectedFill());
    EXPECT_NE(std::string::npos, ReadAll(dir.File("SirvellaXL.ini")).find("[Fill Style Dialog]"));
}

// Runs the whole dialog through the style set that owns the data. The environment variable moves
// the backup folder into the temporary folder for the length of a test, and the destructor removes
// it again.
class StyleSetDialogTest : public ::testing::Test {
protected:
    StyleSetDialogTest()
    {
        ::setenv("TARN_LOCAL_APPDATA_DIR", dir.File("appdata").c_str(), 1);
        WriteAll(file, "[Default]=0\r\n  Default=0,0,0,1,2,1\r\n[Walls]=2\r\n"
                       "  Exterior=255,12,0,2,3,3,4,EX\r\n");
        set.StyleFile = file;
        set.SetINIFile(dir.File("SirvellaXL.ini"));
        set.LoadStyleSets();
        // The style set reaches its editor only through this factory, so Execute needs it to be
        // set first.
        set.EditorFactory = MakeStyleSetEditor;
        set.OnMessage = [this](const std::string& caption, const std::string& text, TMsgDlgType,
                               TMsgDlgButtons, int, TMsgDlgBtn, int&,
                               TObject*) { messages.push_back(caption + "|" + text); };
    }
    ~StyleSetDialogTest() override { ::unsetenv("TARN_LOCAL_APPDATA_DIR"); }

    // Opens the editor and lets act play the user; the answer is true when the dialog ends with
    // OK. The script entry goes in before Execute, which blocks until the dialog closes. What act
    // returns becomes the dialog's result, so a test that clicks OK itself passes on
    // ModalResult().
    bool Run(const std::function<int(TdlgAdvStyleSet&)>& act)
    {
        script->Push({"Style Sets", [act](QDialog& d) {
                          auto& form = static_cast<TdlgAdvStyleSet&>(d);
                          const int result = act(form);
                          tarn::test::SaveTestScreenshot(form);
                          return result;
                      }});
        return set.Execute();
    }

    TempFolder dir;
    std::string file = dir.File("StyleSets.ini");
    ScopedScriptedAnswers script;
    TTarnAdvStyleSet set;
    std::vector<std::string> messages;
};

TEST_F(StyleSetDialogTest, OkSavesThroughTheStyleSetAndKeepsAPastedMarkerWhole)
{
    // Index 3 is Exterior, so the editor opens on a style with a custom marker and its text edit
    // is ready for the paste.
    set.SetStyleIndex(3);
    EXPECT_TRUE(Run([](TdlgAdvStyleSet& d) {
        TfrmAdvStyleSet& f = *d.StyleFrame;
        EXPECT_EQ(3, f.StyleIndex()) << "the style set's selection";
        EXPECT_EQ(521, d.width());
        EXPECT_EQ(406, d.height());
        EXPECT_EQ(3050, d.HelpContext);
        f.edtCustomText->clear();
        QApplication::clipboard()->setText("A,B");
        f.edtCustomText->paste();
        tarn::test::SaveScreenshot(d, "StyleSetDialog");
        d.btnOK->click();
        return d.ModalResult();
    }));
    EXPECT_EQ("AB", set.GetPointText(3));
    EXPECT_EQ(3, set.StyleIndex());
    // The custom marker was read as 12 and is saved as -1. Loading the file again shows that this
    // form is understood too.
    EXPECT_NE(std::string::npos, ReadAll(file).find("  Exterior=255,-1,0,2,3,3,4,AB\r\n"));
    set.LoadStyleSets();
    EXPECT_EQ("AB", set.GetPointText(3)) << "after saving and loading again";
}

TEST_F(StyleSetDialogTest, CancelLeavesTheListUntouched)
{
    // A copy, not a reference, so that it keeps the lines as they were before the dialog ran.
    const std::vector<std::string> before = set.SetList().Lines;
    EXPECT_FALSE(Run([](TdlgAdvStyleSet& d) {
        TfrmAdvStyleSet& f = *d.StyleFrame;
        // Row 1 is Walls. Deleting it takes Exterior away in the editor's tree, but the list
        // behind it must still hold both after Cancel.
        f.Select(static_cast<TStyleNode*>(f.Root()->child(1)));
        f.btnDelete->click();
        return mrCancel;
    }));
    EXPECT_EQ(before, set.SetList().Lines);
}

TEST_F(StyleSetDialogTest, BackupAndRestoreReportThroughTheStyleSet)
{
    const std::string backup = TTarnAdvStyleSet::BackupFileName();
    Run([](TdlgAdvStyleSet& d) {
        EXPECT_EQ("Change to default settings", d.btnRestore->toolTip().toStdString());
        // The two buttons stand around the middle of the panel with a gap of 8: Backup ends 4
        // pixels left of it and Restore starts 4 pixels right of it.
        EXPECT_EQ(d.pnlButtons->width() / 2 - 4, d.btnBackup->x() + d.btnBackup->width());
        EXPECT_EQ(d.btnBackup->x() + d.btnBackup->width() + 8, d.btnRestore->x());
        // The backup comes first because the restore reads the file it writes.
        d.btnBackup->click();
        d.btnRestore->click();
        return mrCancel;
    });
    EXPECT_EQ(
        (std::vector<std::string>{"Backup Style Sets|Styles are backed up in " + backup + ".",
                                  "Restore Styles|Styles have been restored from " + backup + "."}),
        messages);
}

// Qt's own warnings while a test runs (an exception that left an event handler says so).
std::vector<std::string>* g_qtMessages = nullptr;

// Qt takes a plain function here, which cannot capture a test's own vector; hence the global
// pointer. While the pointer is null, messages are dropped.
void RecordQtMessage(QtMsgType, const QMessageLogContext&, const QString& text)
{
    if (g_qtMessages != nullptr)
        g_qtMessages->push_back(text.toStdString());
}

TEST_F(StyleSetDialogTest, AFailedBackupIsShownOnceByTheDialogWhichStaysUsable)
{
    // The backup's folder lies under a regular file: no one, root included, can write it.
    WriteAll(dir.File("blocked"), "a file, not a folder\n");
    ::setenv("TARN_LOCAL_APPDATA_DIR", dir.File("blocked").c_str(), 1);
    // Without a message event the style set lets the failure out to the dialog's handler.
    set.OnMessage = nullptr;
    std::vector<std::string> qtMessages;
    // The vector is local, so the pointer is cleared again below, together with putting the
    // previous handler back. An exception cannot skip that step, as EXPECT_NO_THROW catches it.
    g_qtMessages = &qtMessages;
    const QtMessageHandler previous = qInstallMessageHandler(RecordQtMessage);
    bool ok = false;
    EXPECT_NO_THROW(ok = Run([this](TdlgAdvStyleSet& d) {
                        // Pushed while the editor is already open: this answers the error box that
                        // the failing backup brings up on top of it.
                        script->Push(mrOk);
                        d.btnBackup->click();
                        EXPECT_TRUE(d.isVisible());
                        TfrmAdvStyleSet& f = *d.StyleFrame;
                        // The first style of the first set. Its new marker text serves as a change
                        // made after the failure, to be found in the saved file.
                        f.Select(static_cast<TStyleNode*>(f.Root()->child(0)->child(0)));
                        f.edtCustomText->setText("ZZ");
                        d.btnOK->click();
                        return d.ModalResult();
                    }));
    qInstallMessageHandler(previous);
    g_qtMessages = nullptr;
    EXPECT_TRUE(ok);
    std::vector<std::string> shown;
    // Requests with and without a prepared answer both count, so a second error box would be
    // noticed although only one answer was pushed. The editor itself is left out by its caption.
    for (const auto* list : {&script->Asked(), &script->Unanswered()})
        for (const TDialogRequest& request : *list)
            if (request.Caption != "Style Sets")
                shown.push_back(request.Text);
    ASSERT_EQ(1u, shown.size());
    // The one message has to give the reason as well as the path that could not be written.
    EXPECT_NE(std::string::npos, shown[0].find("Cannot create file")) << shown[0];
    EXPECT_NE(std::string::npos, shown[0].find(dir.File("blocked"))) << shown[0];
    for (const std::string& m : qtMessages)
        EXPECT_EQ(std::string::npos, m.find("Qt has caught an exception")) << m;
    EXPECT_NE(std::string::npos, ReadAll(file).find(",ZZ\r\n")) << "a later change is saved";
}

} // namespace
} // namespace tarn
