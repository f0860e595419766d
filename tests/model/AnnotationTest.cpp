/*
 * Exercises TAnnotation's text form, comma-separated records whose leading number gives the kind,
 * which SetText reads into comments, arrows and highlights and Text writes back. The tests go from
 * text to model and back, build a model and compare its text, and feed in cut-off or malformed
 * text. kAllKinds serves as input, as expected output and as the state a failed read must
 * preserve, so editing it moves the counts and indexes checked here. List access by index and the
 * selection, which has its own change event, are covered near the end.
 */
#include "model/Annotation.h"

#include "model/ModelExceptions.h"

#include <gtest/gtest.h>

using namespace tarn;

namespace {

// One record of each kind, as the text form writes them.
const char* const kAllKinds = "20,512,330.25,3,2\r\n"
                              "27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0\r\n"
                              "21,0,0,Check the door schedule\r\n"
                              "21,0,0,B, C\r\n"
                              "22\r\n"
                              "20,0,0,2,0\r\n"
                              "27,0,0,1,0,-16,Tahoma,0,0,12,0,1,0,0\r\n"
                              "22\r\n"
                              "28,600,400,2,0,255,0,5\r\n"
                              "29,650,450,\r\n"
                              "29,700,425.5,\r\n"
                              "30\r\n"
                              "8,0,0,1,0,65280,255\r\n"
                              "9,10,0\r\n"
                              "10,5,5\r\n"
                              "11,0,0,2,1,16711680,12\r\n"
                              "12,10,0\r\n"
                              "13,10,10\r\n"
                              "23,100,100,2,0,65535,255\r\n"
                              "24,200,100,\r\n"
                              "24,200,200,\r\n"
                              "25,100,200\r\n"
                              "31,50,50,4,3,128,255\r\n"
                              "32,60,50\r\n";

// The 24 lines make seven annotations because records 20, 28, 8, 11, 23 and 31 open one and the
// lines after them extend it.
TEST(Annotation, TextFormRoundTripsByteForByte)
{
    TAnnotation a;
    a.SetText(kAllKinds);
    EXPECT_EQ(a.CommentCount(), 2);
    EXPECT_EQ(a.ArrowCount(), 1);
    EXPECT_EQ(a.HighlightCount(), 4);
    EXPECT_EQ(a.Count(), 7);
    EXPECT_EQ(a.Text(), kAllKinds);

    const TCommentInfo& c = a.getCommentInfo(0);
    EXPECT_EQ(c.Action, daAnnotateStart);
    EXPECT_EQ(c.X, 512);
    EXPECT_EQ(c.Y, 330.25);
    EXPECT_EQ(c.Width, 3);
    EXPECT_EQ(c.Style, psDot);
    EXPECT_EQ(c.Font.Name, "Arial");
    EXPECT_TRUE(c.Font.Has(fsBold));
    // A 21 record holds one line of text, and whatever follows its third comma is that text, so
    // the comma in "B, C" does not split it.
    EXPECT_EQ(c.Comment, (std::vector<std::string>{"Check the door schedule", "B, C"}));
    EXPECT_EQ(c.Box, TRect{});
    EXPECT_TRUE(a.getCommentInfo(1).Comment.empty());

    const TArrowInfo& arrow = a.getArrowInfo(0);
    // Record 28 supplies the first point and the two 29 records the others; the closing 30 adds
    // none.
    EXPECT_EQ(arrow.PointList.size(), 3u);
    EXPECT_EQ(arrow.PointList[2], (TTarnRealPoint{700, 425.5}));
    EXPECT_EQ(arrow.Associated, 0);
    EXPECT_EQ(arrow.AssociatedPosition, 5);

    // Index 2, because the highlights opened by 8 and 11 come first. The fourth point, 100,200,
    // comes from the closing 25 record, unlike an arrow's end record.
    const THighlightInfo& poly = a.getHighlightInfo(2);
    EXPECT_EQ(poly.Action, daHighlightStart);
    EXPECT_EQ(poly.PointList,
              (std::vector<TTarnRealPoint>{{100, 100}, {200, 100}, {200, 200}, {100, 200}}));
    EXPECT_EQ(a.getHighlightInfo(3).Action, daCircleCtr);
    EXPECT_EQ(a.getHighlightInfo(3).PointList.size(), 2u);
    EXPECT_EQ(a.getHighlightInfo(1).FillStyle, 12);
}

TEST(Annotation, RecordsWrittenFromTheModel)
{
    TAnnotation a;
    TCommentInfo c;
    c.X = 1.5;
    c.Y = 2;
    c.Font.Name = "Arial";
    c.Font.Color = 255;
    c.Font.SetSize(10);
    c.Comment = {"A", "B, C"};
    a.AddComment(c);
    THighlightInfo h;
    // The first point goes into the 23 record, the middle ones into 24 records and the last into
    // 25.
    h.PointList = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    a.AddHighlight(h);
    EXPECT_EQ(a.Text(), "20,1.5,2,2,0\r\n"
                        "27,0,0,1,255,-13,Arial,0,0,10,0,0,0,0\r\n"
                        "21,0,0,A\r\n"
                        "21,0,0,B, C\r\n"
                        "22\r\n"
                        "23,0,0,2,0,255,255\r\n"
                        "24,1,0,\r\n"
                        "24,1,1,\r\n"
                        "25,0,1\r\n");
    TAnnotation back;
    back.SetText(a.Text());
    EXPECT_EQ(back.getCommentInfo(0).Comment, c.Comment);
    EXPECT_EQ(back.getHighlightInfo(0).PointList, h.PointList);
}

TEST(Annotation, ReadingDefaultsAndSkippedLines)
{
    TAnnotation a;
    // A 21 outside a comment, an unknown kind and a line without a number are skipped. The 28 has
    // neither a 30 after it nor a line break, yet still gives an arrow.
    a.SetText("21,0,0,orphan text\r\n99,1,1\r\nx\r\n28,1,2");
    ASSERT_EQ(a.Count(), 1);
    const TArrowInfo& arrow = a.getArrowInfo(0);
    EXPECT_EQ(arrow.PointList, (std::vector<TTarnRealPoint>{{1, 2}}));
    EXPECT_EQ(arrow.Width, 2);
    EXPECT_EQ(arrow.Style, psSolid);
    EXPECT_EQ(arrow.Color, 255);
    // A missing association reads as -1, since 0 is a value a record can carry, as in kAllKinds.
    EXPECT_EQ(arrow.Associated, -1);
    EXPECT_EQ(arrow.AssociatedPosition, 0);

    // A line feed and a lone carriage return both end a record. The unreadable coordinate "a"
    // becomes 0, giving the point (0, 3), and a 22 with no open comment is passed over.
    a.SetText("8,a,3\n9,1,1\r10,2,2\n22\n20,5,5");
    ASSERT_EQ(a.HighlightCount(), 1);
    EXPECT_EQ(a.getHighlightInfo(0).PointList,
              (std::vector<TTarnRealPoint>{{0, 3}, {1, 1}, {2, 2}}));
    EXPECT_EQ(a.getHighlightInfo(0).FillStyle, 255);
    ASSERT_EQ(a.CommentCount(), 1); // cut off by the end of the text
    EXPECT_EQ(a.getCommentInfo(0).Width, 2);

    a.SetText("");
    EXPECT_EQ(a.Count(), 0);
}

TEST(Annotation, AMalformedRecordLeavesTheAnnotationsAsTheyWere)
{
    TAnnotation a;
    a.SetText(kAllKinds);
    // These texts break inside an open annotation: an empty line in a comment, "abc" in an arrow,
    // "2x" in a highlight. There a bad kind number throws, whereas the "x" between annotations in
    // the test before was skipped.
    for (const char* bad : {"20,1,1,2,0\r\n\r\n22\r\n", "28,1,1\r\n29,2,2,\r\nabc,3,3\r\n30",
                            "23,0,0\r\n24,1,1,\r\n 2x,1\r\n25,5,5"}) {
        try {
            a.SetText(bad);
            FAIL() << bad;
        } catch (const EConvertError& e) {
            EXPECT_NE(e.Message().find("is not a valid integer value"), std::string::npos);
        }
        // The valid records ahead of the bad one must leave no trace either, so a failed read may
        // not have replaced or extended the old contents.
        EXPECT_EQ(a.Text(), kAllKinds);
    }
}

// A comment gives one output line, its font colour and its first text line; the second line "B, C"
// is left out.
TEST(Annotation, CommentLinesListEveryComment)
{
    TAnnotation a;
    a.SetText(kAllKinds);
    // The comment without text keeps its place, so comment indexes stay aligned.
    EXPECT_EQ(a.CommentLines(), "255,Check the door schedule\r\n0,\r\n");
}

TEST(Annotation, ListOperationsAndSelection)
{
    TAnnotation a;
    int events = 0;
    a.OnSelectionChange = [&](TObject* sender) {
        EXPECT_EQ(sender, &a);
        ++events;
    };
    // Setting these fields raises no event. Adding the arrow then resets them to none and -1 and
    // raises it once.
    a.Selected = ats_Arrow;
    a.SelectedIndex = 0;
    a.SelectedPoint = 1;
    TArrowInfo arrow;
    arrow.PointList = {{1, 1}};
    a.AddArrow(arrow);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(a.Selected, ats_None);
    EXPECT_EQ(a.SelectedIndex, -1);
    EXPECT_EQ(a.SelectedPoint, -1);

    TArrowInfo changed = a.getArrowInfo(0);
    changed.Color = clGreen;
    a.setArrowInfo(0, changed);
    EXPECT_EQ(a.getArrowInfo(0).Color, clGreen);
    EXPECT_THROW(a.getArrowInfo(1), EArgumentOutOfRangeException);
    EXPECT_THROW(a.setCommentInfo(0, TCommentInfo{}), EArgumentOutOfRangeException);
    EXPECT_THROW(a.getHighlightInfo(-1), EArgumentOutOfRangeException);

    a.Selected = ats_Arrow;
    a.SelectedIndex = 0;
    // Clear empties the lists without touching the selection, so a caller that wants both gone
    // needs ClearSelection as well. That call raises no event, which is why the count is still 1.
    a.Clear();
    EXPECT_EQ(a.Count(), 0);
    EXPECT_EQ(a.Selected, ats_Arrow); // the selection stays
    a.ClearSelection();
    EXPECT_EQ(a.Selected, ats_None);
    EXPECT_EQ(events, 1);
}

TEST(Annotation, RecordsWithoutTheirPointsCannotBeWritten)
{
    TAnnotation a;
    // Adding accepts an incomplete annotation; the write is what throws, here because there is no
    // first point for the 28 record.
    a.AddArrow(TArrowInfo{});
    EXPECT_THROW(a.Text(), EArgumentOutOfRangeException);
    TAnnotation b;
    THighlightInfo circle;
    circle.Action = daCircle1;
    // A circle is written as three records with one point apiece, so two points are too few.
    circle.PointList = {{0, 0}, {1, 0}};
    b.AddHighlight(circle);
    EXPECT_THROW(b.Text(), EArgumentOutOfRangeException);
}

} // namespace
