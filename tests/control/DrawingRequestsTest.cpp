// The drawing members of the main form that name, count, convert, select and configure the
// project's drawings, and the entry a new drawing gets.

#include "DrawingRequestsTestSupport.h"

#include "model/DrawingListOS.h"
#include "model/ModelExceptions.h"

#include <limits>

namespace tarn::test {
namespace {

// Runs the main form's drawing members against a small project list and checks their answers,
// their failures and what they leave untouched. The index tests start from three entries whose
// middle one is hidden, so that the two ways of counting part: absolute index 2 is visible index
// 1. Other tests leave that list aside and work with a loaded drawing or with the open dialog,
// whose settings and preview buffer decide what a new entry gets.
class DrawingMembersTest : public DrawingRequestsTest {
protected:
    // A.pdf page 1, B.tif page 1 (hidden) and C.dxf page 2 of the test's folder.
    void AddThree()
    {
        AddEntry(Path("A.pdf"));
        AddEntry(Path("B.tif"), 1, true);
        AddEntry(Path("C.dxf"), 2);
        list().setDescription(2, "Site plan");
    }
};

TEST_F(DrawingMembersTest, MembersNameAndCountDrawingsThroughTheHiddenFlags)
{
    AddThree();
    EXPECT_EQ(3, form->GetDrawingCount());
    EXPECT_EQ(2, form->GetVisibleDrawingCount());
    EXPECT_EQ("C.dxf, Page 2", form->Get_VisibleDrawingName(1));
    EXPECT_EQ("Site plan", form->Get_VisibleDescription(1));
    EXPECT_EQ(Path("C.dxf") + ", Page 2", form->Get_VisibleFullDrawingName(1));
    EXPECT_EQ(Path("B.tif") + ", Page 1", form->Get_AbsoluteFullDrawingName(1));
    EXPECT_TRUE(form->Get_Hidden(1));
    EXPECT_FALSE(form->Get_Hidden(2));
    list().SetDrawingIndex(2);
    EXPECT_EQ(2, form->GetAbsoluteDrawingIndex());
    EXPECT_FALSE(form->GetDrawingListItemChange());
}

TEST_F(DrawingMembersTest, EntryTextsPathTableAndSearchPathsAreReadAndReplaced)
{
    AddThree();
    const std::string first = form->getDrawingInfo(0);
    EXPECT_EQ(list().getDrawingInfo(0), first);
    // The text of entry 0 overwrites entry 2, so the last visible drawing now reads as A.pdf page
    // 1: an entry's text carries both its file and its page.
    form->setDrawingInfo(2, first);
    EXPECT_EQ("A.pdf, Page 1", form->Get_VisibleDrawingName(1));

    // Every entry names its folder by its number in the path table.
    EXPECT_NE(std::string::npos, form->GetPathData().find(ExtractFilePath(Path("A.pdf"))));
    // The three files share one folder, so replacing the table's line moves B.tif to /srv/plans/
    // although its own entry is not touched.
    form->SetPathData("/srv/plans/\r\n");
    EXPECT_EQ("/srv/plans/B.tif, Page 1", form->Get_AbsoluteFullDrawingName(1));

    // Search paths belong to a single entry: writing those of entry 2 leaves entry 0 with none.
    form->setXRefSearchPaths(2, "/srv/xrefs\r\n");
    EXPECT_EQ("/srv/xrefs\r\n", form->getXRefSearchPaths(2));
    EXPECT_EQ("", form->getXRefSearchPaths(0));
}

TEST_F(DrawingMembersTest, AnIndexOutsideTheListFailsTheMember)
{
    AddThree();
    // With three entries, one of them hidden, absolute indexes run from 0 to 2 and visible ones
    // from 0 to 1. Each call uses -1 or the first number past its range, so a range check that is
    // off by one shows up here.
    const std::vector<std::pair<const char*, std::function<void()>>> calls = {
        {"DrawingInfo 3", [&] { form->getDrawingInfo(3); }},
        {"DrawingInfo -1 written", [&] { form->setDrawingInfo(-1, ""); }},
        {"XRefSearchPaths -1", [&] { form->getXRefSearchPaths(-1); }},
        {"XRefSearchPaths 3 written", [&] { form->setXRefSearchPaths(3, "/x"); }},
        {"VisibleDescription 2", [&] { form->Get_VisibleDescription(2); }},
        {"VisibleDrawingName 2", [&] { form->Get_VisibleDrawingName(2); }},
        {"VisibleFullDrawingName 2", [&] { form->Get_VisibleFullDrawingName(2); }},
        {"AbsoluteFullDrawingName 3", [&] { form->Get_AbsoluteFullDrawingName(3); }},
        {"Hidden 3", [&] { form->Get_Hidden(3); }},
    };
    for (const auto& [name, call] : calls)
        EXPECT_THROW(call(), EStringListError) << name;
}

// Numbers no project reaches: the error names the number asked for (a visible index is not
// wrapped round past a hidden drawing), and a write adds no drawings.
TEST_F(DrawingMembersTest, ADrawingNumberNoProjectReachesFailsAndChangesNothing)
{
    AddThree();
    // One more step past the hidden B.tif would overflow an int that already stands at 2147483647,
    // which is why the message has to show that very number.
    const int far = std::numeric_limits<int>::max();
    const std::vector<std::pair<const char*, std::function<void()>>> reads = {
        {"VisibleDescription", [&] { form->Get_VisibleDescription(far); }},
        {"VisibleDrawingName", [&] { form->Get_VisibleDrawingName(far); }},
        {"VisibleFullDrawingName", [&] { form->Get_VisibleFullDrawingName(far); }},
    };
    for (const auto& [name, call] : reads) {
        // The message is compared as well as the type, and ADD_FAILURE does not end the test, so
        // the remaining members still run.
        try {
            call();
            ADD_FAILURE() << name;
        } catch (const EStringListError& e) {
            EXPECT_EQ("List index out of bounds (2147483647)", std::string(e.what())) << name;
        }
    }
    const std::vector<std::string> entries = {form->getDrawingInfo(0), form->getDrawingInfo(1),
                                              form->getDrawingInfo(2)};
    EXPECT_THROW(form->setDrawingInfo(TTarnDrawingListOS::MaxDrawings, entries[0]),
                 EStringListError);
    EXPECT_EQ(3, form->GetDrawingCount());
    EXPECT_EQ(entries, (std::vector<std::string>{form->getDrawingInfo(0), form->getDrawingInfo(1),
                                                 form->getDrawingInfo(2)}));
}

TEST_F(DrawingMembersTest, SelectDrawingGivesTheCurrentCellsDrawingAsAVisibleIndex)
{
    AddThree();
    form->CurrentCell().DrawingIndex = 2;
    // The start value 99 is no index of this list, so the 1 below must have been written by the
    // call. The cell itself keeps the absolute index 2.
    int drawing = 99;
    EXPECT_TRUE(form->digitize_SelectDrawing(drawing));
    EXPECT_EQ(1, drawing);
    EXPECT_EQ(2, form->CurrentCell().DrawingIndex);

    // No drawing chosen: nothing changes.
    form->CurrentCell().DrawingIndex = -1;
    drawing = 7;
    EXPECT_FALSE(form->digitize_SelectDrawing(drawing));
    EXPECT_EQ(7, drawing);
    EXPECT_EQ(-1, form->CurrentCell().DrawingIndex);
}

TEST_F(DrawingMembersTest, DrawingKindIsComparedOnTheControllersDrawing)
{
    Load(WriteTiff("plan.tif"));
    // The argument is both read and written: -1 is accepted and replaced by the drawing's own
    // kind, while a different kind gives false and is left as it was.
    int kind = -1;
    EXPECT_TRUE(form->IsSameDrawingType(kind));
    EXPECT_EQ(static_cast<int>(bsft_LEAD), kind);
    kind = bsft_PDF;
    EXPECT_FALSE(form->IsSameDrawingType(kind));
    EXPECT_EQ(static_cast<int>(bsft_PDF), kind);
}

TEST_F(DrawingMembersTest, ReferenceFileMembersDoNothingAndSucceed)
{
    EXPECT_TRUE(form->digitize_OpenRefFile());
    EXPECT_TRUE(form->digitize_BrowseRefFile());
    EXPECT_TRUE(answers_->Unanswered().empty());
}

struct ViewerTypeCase {
    const char* file;
    bool enableVector;
    TTarnOpenType lastOpen;
    bool pdfEngine;
    TTarnViewerType expected;
};

TEST_F(DrawingMembersTest, NewDrawingTakesTheViewerTypeOfItsKindAndTheDialogsPdfRoad)
{
    // The PDF rows change one setting at a time. Against plan.pdf, plan2.pdf only turns vector off
    // and plan3.pdf only changes the last open type, and both fall back to tv_RasterPDF; plan4.pdf
    // differs from plan3.pdf in the engine alone and becomes tv_Raster.
    const ViewerTypeCase cases[] = {
        {"plan.tif", true, fo_Vector, true, tv_Raster},
        {"plan.dxf", true, fo_Vector, true, tv_CAD},
        {"plan.dwf", false, fo_None, false, tv_CAD},
        {"plan.pdf", true, fo_Vector, true, tv_Vector},
        {"plan2.pdf", false, fo_Vector, true, tv_RasterPDF},
        {"plan3.pdf", true, fo_LEAD, true, tv_RasterPDF},
        {"plan4.pdf", true, fo_LEAD, false, tv_Raster},
    };
    TdlgShellOpenAdv& dialog = *form->OpenDialog();
    for (const ViewerTypeCase& c : cases) {
        dialog.SetEnableVector(c.enableVector);
        dialog.Buffer().SetLastOpen(c.lastOpen);
        dialog.Buffer().SetUsePDFEngine(c.pdfEngine);
        form->SetNewDrawing(Path(c.file), 1);
        EXPECT_EQ(Path(c.file), list().getDrawingAndPath(list().DrawingNo())) << c.file;
        EXPECT_EQ(static_cast<int>(c.expected), static_cast<int>(list().ViewerType())) << c.file;
    }
}

TEST_F(DrawingMembersTest, NewRasterDrawingTakesTheResolutionAndSizeOfThePreviewedImage)
{
    const std::string tif = WriteTiff("plan.tif", 170, 140);
    TDrawingBuffer& buffer = form->OpenDialog()->Buffer();
    ASSERT_TRUE(buffer.LoadLead(tif, 1));
    buffer.SetAcrobatMultiplier(1);
    form->SetNewDrawing(tif, 1);
    EXPECT_EQ(200, list().DpiX());
    EXPECT_EQ(200, list().DpiY());
    EXPECT_EQ(170, list().SizeX());
    EXPECT_EQ(140, list().SizeY());
    EXPECT_EQ(1.0, list().Acrobat_Multiplier());

    // A CAD drawing keeps the defaults of its new entry.
    form->SetNewDrawing(Path("site.dxf"), 0);
    // The buffer still holds the TIFF here, so a width of 170 would mean that its size had been
    // copied into the CAD entry.
    EXPECT_NE(170, list().SizeX());
}

} // namespace
} // namespace tarn::test
