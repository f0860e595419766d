/*
 * Runs small dialogs modally under a script and checks what they show, what they return and what
 * they leave behind. A test sets up a form, pushes a handler to `script` and calls ExecModal; the
 * handler acts on the shown dialog and its return value is offered as the result. The push has to
 * come first, since the handler is what drives the dialog once it is open. State that exists only
 * while the dialog is shown is copied into locals and checked after it closes. The settings path
 * `ini` comes from the fixture's base, and the tests of the reference list share Show and Rows for
 * the same cycle.
 */
#include "files/dlgAdvNoFile.h"
#include "files/dlgAdvSelPageL.h"
#include "files/dlgAdvUpdateDrawing.h"
#include "files/dlgXRefs.h"

#include "display/cad/XRefCollection.h"
#include "display/raster/TarnLEADImage.h"
#include "platform/settings/IniFile.h"
#include "widgets/TarnAdvGlowButton.h"
#include "widgets/TarnAdvLabel.h"
#include "widgets/TarnAdvOfficeRadioGroup.h"
#include "widgets/TarnAdvSpinEdit.h"

#include "tests/files/DrawingTestFiles.h"
#include "tests/takeoff/ScaleTestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QRadioButton>
#include <QTableWidget>

namespace tarn {
namespace {

class SmallDialogsTest : public testing_support::DialogTest {};

TEST_F(SmallDialogsTest, NoFileOffersBlankOnlyWhenAskedAndEndsWithTheButtonsResult)
{
    // The button is a pointer to member, so a row can name it before its form exists;
    // `form.*c.button` resolves it later. A null `instructions` skips the text check for that row.
    struct Case {
        bool showBlank;
        const char* instructions;
        TTarnAdvGlowButton* TdlgAdvNoFile::*button;
        int result;
    } cases[] = {
        {true,
         "The drawing file does not exist. Press Browse to locate the file manually. Press Blank "
         "to load an empty drawing file. Press Cancel to abort.",
         &TdlgAdvNoFile::btnBrowse, 1},
        {true, nullptr, &TdlgAdvNoFile::btnBlank, 5},
        {false,
         "The drawing file does not exist. Press Browse to locate the file manually. Press "
         "Cancel to abort.",
         &TdlgAdvNoFile::btnCancel, 2},
    };
    for (const Case& c : cases) {
        TdlgAdvNoFile form;
        form.SetINIFile(ini);
        form.SetINISection("Main");
        form.SetFileName("/home/estimator/Jobs/Warehouse/A-101 floor plan.tif");
        form.SetShowBlank(c.showBlank);
        bool blankShown = false;
        bool okShown = true;
        std::string instructions;
        script->Push(WhenShown(
            [&](QDialog& d) {
                // Visibility has to be read here: Qt reports a child of a closed dialog as not
                // visible, so after ExecModal both flags would be false whatever the form had set.
                blankShown = form.btnBlank->isVisible();
                okShown = form.btnOK->isVisible();
                instructions = form.lblInstructions->text().toStdString();
                // The file name label must end above the instructions, so the path may not run
                // into the text below it.
                EXPECT_LT(form.lblFileName->geometry().bottom(), form.lblInstructions->y());
                tarn::test::SaveScreenshot(d, c.showBlank ? "NoFileDialogWithBlank"
                                                          : "NoFileDialogWithoutBlank");
                (form.*c.button)->click();
                ProcessMessages();
                // No row expects 99, so the result check passes only if the clicked button's own
                // result (1, 5 or 2) wins over the handler's.
                return 99;
            },
            "File Does Not Exist"));
        EXPECT_EQ(c.result, ExecModal(form));
        EXPECT_EQ(c.showBlank, blankShown);
        EXPECT_FALSE(okShown);
        if (c.instructions != nullptr) {
            EXPECT_EQ(c.instructions, instructions);
        }
    }
}

TEST_F(SmallDialogsTest, UpdateDrawingOffersTheThirdItemOnlyForAllDrawings)
{
    TdlgAdvUpdateDrawing form;
    EXPECT_EQ("Update Drawing Location", form.windowTitle().toStdString());
    EXPECT_FALSE(form.AllDrawings());
    EXPECT_EQ(2, form.rgUpdateType->Items().size());
    EXPECT_EQ(1, form.updateType());
    // With two items the valid indexes are 0 and 1. Setting 2 or -1 is ignored and the earlier
    // choice, 1, stays.
    form.setUpdateType(2);
    EXPECT_EQ(1, form.updateType()) << "only two items without AllDrawings";
    form.setUpdateType(-1);
    EXPECT_EQ(1, form.updateType());

    form.SetAllDrawings(true);
    // The repeated call must change nothing: an item added on every call would leave four entries
    // instead of three.
    form.SetAllDrawings(true);
    EXPECT_TRUE(form.AllDrawings());
    EXPECT_EQ(QStringList({"This drawing only", "All drawings with the same path",
                           "Change path for all drawings"}),
              form.rgUpdateType->Items());
    form.setUpdateType(2);
    EXPECT_EQ(2, form.updateType());

    form.SetINIFile(ini);
    // Starts at a value no button gives, so the 0 expected below also proves that the handler ran
    // and that the click replaced the 2 set before.
    int chosen = -1;
    script->Push(WhenShown([&](QDialog& d) {
        tarn::test::SaveScreenshot(d, "UpdateDrawingLocationDialog");
        form.rgUpdateType->Button(0)->click();
        chosen = form.updateType();
        return mrOk;
    }));
    EXPECT_EQ(mrOk, ExecModal(form));
    EXPECT_EQ(0, chosen);

    form.SetAllDrawings(false);
    EXPECT_FALSE(form.AllDrawings());
    EXPECT_EQ(2, form.rgUpdateType->Items().size());
}

TEST_F(SmallDialogsTest, UpdateDrawingLosesAChoiceOfTheRemovedItem)
{
    TdlgAdvUpdateDrawing form;
    form.SetAllDrawings(true);
    form.setUpdateType(2);
    // Removing the chosen item clears the choice instead of moving it to a neighbour, so a caller
    // that switches AllDrawings off must be ready for -1.
    form.SetAllDrawings(false);
    EXPECT_EQ(-1, form.updateType());
}

class XRefsDialogTest : public SmallDialogsTest {
protected:
    // Shows the dialog over the collection; `act` runs while it is shown.
    void Show(Tdlg_XRefs& form, const std::function<void()>& act = {})
    {
        form.SetINIFile(ini);
        // Capturing `act` by reference relies on the handler running inside the ExecModal call
        // below, while the argument is still alive.
        script->Push(WhenShown([&](QDialog&) {
            if (act)
                act();
            return mrOk;
        }));
        ExecModal(form);
    }
    // Reads the grid as text, without its header. QTableWidget returns null for a cell that was
    // never given an item, so the dialog must fill all three columns, even for an empty path.
    std::vector<std::vector<std::string>> Rows(const Tdlg_XRefs& form) const
    {
        std::vector<std::vector<std::string>> rows;
        for (int r = 0; r < form.sgXRefs->rowCount(); ++r) {
            rows.emplace_back();
            for (int c = 0; c < 3; ++c)
                rows.back().push_back(form.sgXRefs->item(r, c)->text().toStdString());
        }
        return rows;
    }
};

TEST_F(XRefsDialogTest, ListsEveryReferenceWithItsPathOnlyWhenLoaded)
{
    TXRefCollection refs;
    refs.Add() = {"site.dxf", true, "/jobs/warehouse/refs/"};
    // Has a path although it is not loaded, so the blank third column expected below shows that
    // the dialog withholds it.
    refs.Add() = {"photo.jpg", false, "/jobs/warehouse/images/"};
    Tdlg_XRefs form;
    form.XRefCollection = &refs;
    Show(form, [&] {
        tarn::test::SaveScreenshot(form, "ExternalReferencesDialog");
        form.btnCopy->click();
    });
    using TRows = std::vector<std::vector<std::string>>;
    EXPECT_EQ(TRows({{"site.dxf", "Yes", "/jobs/warehouse/refs/"}, {"photo.jpg", "No", ""}}),
              Rows(form));
    // The copied text starts with the column titles, separates cells by tabs and ends every line
    // with a newline. The row of photo.jpg keeps the tab before its empty path.
    EXPECT_EQ("Filename\tLoaded\tPath\nsite.dxf\tYes\t/jobs/warehouse/refs/\nphoto.jpg\tNo\t\n",
              QApplication::clipboard()->text().toStdString());
    // isHidden is true only for a widget hidden explicitly, so it still tells something after the
    // dialog has closed, where isVisible would be false for every button.
    EXPECT_TRUE(form.btnCancel->isHidden());
    EXPECT_EQ(form.btnOK->x(), form.btnCopy->x());
    // Integer division comes first: a height of 25 gives 12 * 3 = 36, not 37. The order of the
    // factors therefore matters.
    EXPECT_EQ(form.btnOK->y() + form.btnOK->height() / 2 * 3, form.btnCopy->y());
    EXPECT_EQ(refs.Count(), 2) << "the collection stays the caller's and unchanged";
}

TEST_F(XRefsDialogTest, AnEmptyCollectionShowsOnlyTheHeaderRow)
{
    TXRefCollection refs;
    Tdlg_XRefs form;
    form.XRefCollection = &refs;
    Show(form, [&] { form.btnCopy->click(); });
    EXPECT_EQ(0, form.sgXRefs->rowCount());
    EXPECT_EQ("Filename\tLoaded\tPath\n", QApplication::clipboard()->text().toStdString());
}

TEST_F(XRefsDialogTest, ColumnWidthsAreKeptInTheSettings)
{
    TXRefCollection refs;
    {
        // The inner block destroys the first form before the settings are read, so the second form
        // can get the widths only from the file.
        Tdlg_XRefs form;
        form.XRefCollection = &refs;
        Show(form, [&] {
            EXPECT_EQ(107, form.sgXRefs->columnWidth(0));
            EXPECT_EQ(64, form.sgXRefs->columnWidth(1));
            // Both new widths differ from the defaults checked above, so finding them again cannot
            // be due to the defaults.
            form.sgXRefs->setColumnWidth(0, 150);
            form.sgXRefs->setColumnWidth(1, 70);
        });
    }
    TIniFile file(ini);
    EXPECT_EQ("150", file.ReadString("External References Dialog", "Grid Col 0 Width", ""));
    EXPECT_EQ("70", file.ReadString("External References Dialog", "Grid Col 1 Width", ""));
    Tdlg_XRefs again;
    again.XRefCollection = &refs;
    int widths[2] = {};
    Show(again, [&] {
        widths[0] = again.sgXRefs->columnWidth(0);
        widths[1] = again.sgXRefs->columnWidth(1);
    });
    EXPECT_EQ(150, widths[0]);
    EXPECT_EQ(70, widths[1]);
}

TEST_F(SmallDialogsTest, SelectPageIsLimitedToThePagesAndLoadsTheChosenPage)
{
    const std::string tif = dir.File("plans.tif");
    testing_support::WriteTestTiff(tif, 120, 90, 3);
    TdlgAdvSelPageL form;
    form.SetINIFile(ini);
    form.SetINISection("Main");
    form.FileName = tif;
    form.SetNumPages(3);
    EXPECT_EQ("SelectPage", form.windowTitle().toStdString());
    EXPECT_EQ(0, form.TarnLEADImage1->BitmapWidth()) << "nothing is shown before a change";
    int pageShown = 0;
    script->Push(WhenShown([&](QDialog& d) {
        // One past the range on purpose: with three pages, 5 is limited to 3. The change of value
        // is also what loads the image, which had width 0 until now.
        form.sePage->setValue(5);
        pageShown = form.TarnLEADImage1->Page();
        tarn::test::SaveScreenshot(d, "SelectPageDialog");
        return mrOk;
    }));
    EXPECT_EQ(mrOk, ExecModal(form));
    EXPECT_EQ(3, form.PageNo());
    EXPECT_EQ(3, pageShown);
    // The width of the test image written above, so a bitmap was really loaded and is still held
    // after the dialog closes.
    EXPECT_EQ(120, form.TarnLEADImage1->BitmapWidth());
}

} // namespace
} // namespace tarn
