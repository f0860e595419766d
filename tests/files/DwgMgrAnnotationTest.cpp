// The manager's annotations, driven by clicks in drawing coordinates on a shown raster page.

#include "tests/files/DwgMgrTestSupport.h"

#include "ui/TarnAdvAnnotateDlg.h"
#include "ui/dlgAdvAnnotate.h"
#include "ui/dlgAdvLineStyle.h"
#include "widgets/TarnAdvOfficeCheckBox.h"

#include <QPlainTextEdit>
#include <QTabWidget>

namespace tarn {
namespace {

using testing_support::DwgMgrFixture;

// Drives the manager's annotation actions through its shown window. A test queues the answer to a
// style or comment dialog, triggers the action that opens it, clicks points given in drawing
// coordinates and reads the result back from mgr.Annotation1. The queue comes first because the
// dialog is answered from the script while the action runs. The constructor leaves one raster page
// on the drawings tab for these clicks. Points are compared with a tolerance, since a click lands
// on a whole screen pixel and is converted back to drawing coordinates.
class DwgMgrAnnotationTest : public DwgMgrFixture {
protected:
    DwgMgrAnnotationTest()
    {
        AddTiff("a.tif");
        ShowWindow();
        mgr.pcMain->setCurrentWidget(mgr.tsDrawings);
        // Runs the events queued by showing the window and switching the tab, so that the status
        // update below works on their outcome.
        QApplication::processEvents();
        mgr.ViewerStatusChange();
    }
    QAction* A(const char* name) const { return mgr.Action(name); }
    // The line-style dialog of an add action, answered with OK and the given colour and width.
    void AnswerLineStyle(const std::string& caption, TColor color = 255, int width = 2)
    {
        // The caption picks the dialog this answer is meant for. The cast to TdlgAdvLineStyle is
        // unchecked, so only captions of line-style dialogs may be passed; the returned 1 stands
        // for OK.
        script->Push({caption, [color, width](QDialog& d) {
                          auto& dlg = static_cast<TdlgAdvLineStyle&>(d);
                          dlg.SetLineColor(color);
                          dlg.SetLineWidth(width);
                          return 1;
                      }});
    }
    void AnswerComment(const std::string& text)
    {
        // The cast is unchecked here too: the dialog with this caption has to be a
        // TdlgAdvAnnotate.
        script->Push({"Comment Properties", [text](QDialog& d) {
                          static_cast<TdlgAdvAnnotate&>(d).memAnnotate->setPlainText(
                              QString::fromStdString(text));
                          return 1;
                      }});
    }
    void AddComment(const std::string& text, double x, double y)
    {
        // The answer is queued before the trigger, and the click then places the comment that the
        // dialog accepted.
        AnswerComment(text);
        A("actAddComment")->trigger();
        Click(x, y);
        // Repaints and handles the events at once, so that a caller may go on to hover over the
        // comment or attach an arrow to its frame.
        mgr.LEADViewer->InvalidateControl();
        QApplication::processEvents();
    }
    void ExpectPoints(const std::vector<TTarnRealPoint>& expected,
                      const std::vector<TTarnRealPoint>& actual)
    {
        // Stops the loop from reading past the shorter list. A fatal failure leaves only this
        // helper, so the calling test still runs on.
        ASSERT_EQ(expected.size(), actual.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            // One screen pixel is less than a third of a drawing pixel here.
            EXPECT_NEAR(expected[i].X, actual[i].X, 0.5) << i;
            EXPECT_NEAR(expected[i].Y, actual[i].Y, 0.5) << i;
        }
    }
    // Shared click positions: the circle by centre takes the first two, the three-point circle and
    // the rectangle the first three, the polygon all four.
    const std::vector<TTarnRealPoint> pts{{10, 10}, {50, 10}, {50, 40}, {20, 60}};
};

TEST_F(DwgMgrAnnotationTest, EveryHighlightKindEndsByItsOwnRule)
{
    // CloseFrom is the number of clicks from which actClose is enabled; it is read only for kinds
    // whose EndsAt is 0.
    const struct {
        const char* Action;
        const char* Caption;
        TDrawAction Kind;
        size_t EndsAt; // 0: only "End Arrow/Close Highlight" ends it
        size_t CloseFrom;
    } cases[] = {
        {"actAddHighlightCircleCR", "Circle (Ctr && Rad) Highlight Style", daCircleCtr, 2, 0},
        {"actAddHighlightCircle3Pt", "Circle (3 pt) Highlight Style", daCircle1, 3, 0},
        {"actAddHighlightRectangle", "Rectangle Highlight Style", daRect1, 3, 0},
        {"actAddHighlightPolygon", "Polygon Highlight Style", daHighlightStart, 0, 3},
    };
    for (const auto& c : cases) {
        // The old count is also the index of the highlight about to be added: with two present,
        // the new one is read at index 2.
        const int before = mgr.Annotation1.HighlightCount();
        AnswerLineStyle(c.Caption, 0x00FF00, 3);
        A(c.Action)->trigger();
        ASSERT_NE(at_None, mgr.AnnotationType()) << c.Action;
        EXPECT_FALSE(A("actAddArrow")->isEnabled()) << "capturing";
        EXPECT_TRUE(A("actCancelAnnotation")->isEnabled());
        // The polygon has no closing click of its own, so it gets all four points, one more than
        // Close asks for.
        const size_t clicks = c.EndsAt ? c.EndsAt : 4;
        for (size_t k = 0; k < clicks; ++k) {
            Click(pts[k].X, pts[k].Y);
            if (c.EndsAt == 0) {
                // k counts from zero, so k + 1 clicks have been made: Close stays disabled after
                // clicks 1 and 2 and is enabled after 3 and 4.
                EXPECT_EQ(k + 1 >= c.CloseFrom, A("actClose")->isEnabled()) << c.Action << k;
            }
            // The final click is left out, because it is the one that completes the highlight and
            // raises the count.
            if (c.EndsAt && k + 1 < c.EndsAt) {
                EXPECT_EQ(before, mgr.Annotation1.HighlightCount()) << c.Action << k;
            }
        }
        if (c.EndsAt == 0)
            A("actClose")->trigger();
        ASSERT_EQ(before + 1, mgr.Annotation1.HighlightCount()) << c.Action;
        const THighlightInfo& h = mgr.Annotation1.getHighlightInfo(before);
        EXPECT_EQ(c.Kind, h.Action) << c.Action;
        EXPECT_EQ(0x00FF00, h.Color);
        EXPECT_EQ(3, h.Width);
        ExpectPoints({pts.begin(), pts.begin() + static_cast<long>(clicks)}, h.PointList);
        EXPECT_EQ(at_None, mgr.AnnotationType());
        EXPECT_TRUE(A("actAddArrow")->isEnabled()) << "ended";
    }
    EXPECT_TRUE(script->Unanswered().empty());
}

TEST_F(DwgMgrAnnotationTest, ArrowsEndFromTwoPointsAndCommentsArePlacedWhereClicked)
{
    EXPECT_FALSE(A("actSelectObject")->isEnabled()) << "no annotations yet";
    AnswerLineStyle("Arrow Properties");
    A("actAddArrow")->trigger();
    Click(10, 10);
    EXPECT_FALSE(A("actClose")->isEnabled());
    Click(50, 40);
    EXPECT_TRUE(A("actClose")->isEnabled());
    A("actClose")->trigger();
    ASSERT_EQ(1, mgr.Annotation1.ArrowCount());
    // An arrow that is not attached to a comment has -1 here; an attached one has the comment's
    // index.
    EXPECT_EQ(-1, mgr.Annotation1.getArrowInfo(0).Associated);
    ExpectPoints({pts[0], pts[2]}, mgr.Annotation1.getArrowInfo(0).PointList);

    AddComment("Check door", 30, 20);
    ASSERT_EQ(1, mgr.Annotation1.CommentCount());
    const TCommentInfo& c = mgr.Annotation1.getCommentInfo(0);
    EXPECT_NEAR(30, c.X, 0.5);
    EXPECT_NEAR(20, c.Y, 0.5);
    EXPECT_EQ(std::vector<std::string>{"Check door"}, c.Comment);
    EXPECT_TRUE(A("actSelectObject")->isEnabled());

    // Stored as the drawing's comments when another drawing is shown or at OK.
    mgr.done(1);
    EXPECT_EQ(mgr.Annotation1.Text(), mgr.PrivateList().getDrawingComments(0));
}

TEST_F(DwgMgrAnnotationTest, AnAttachedArrowStartsAtItsCommentAndOnlyItsLaterPointsMove)
{
    // The comment has to exist before the arrow's dialog is answered, since the answer refers to
    // it by index 0.
    AddComment("Door", 30, 20);
    script->Push({"Arrow Properties", [](QDialog& d) {
                      auto& dlg = static_cast<TdlgAdvLineStyle&>(d);
                      dlg.SetAssociatedArrow(true);
                      dlg.SetAssociatedComment(0);
                      dlg.SetAssociatedLocation(4);
                      return 1;
                  }});
    A("actAddArrow")->trigger();
    // The attached start is already in the list when the dialog closes, so the single click below
    // brings the arrow to the two points that Close needs.
    ASSERT_EQ(1u, mgr.AnnotationPoints().size()) << "the start at the comment's frame";
    const TPoint start = mgr.Annotation1.getArrowStart(0, 4);
    // The start is given in screen coordinates, whereas PointList and Hover work in drawing
    // coordinates.
    const TTarnRealPoint startDwg = mgr.LEADViewer->PointScreenToDrawing(start);
    Click(80, 60);
    A("actClose")->trigger();
    ASSERT_EQ(1, mgr.Annotation1.ArrowCount());
    const TArrowInfo& arrow = mgr.Annotation1.getArrowInfo(0);
    EXPECT_EQ(0, arrow.Associated);
    EXPECT_EQ(4, arrow.AssociatedPosition);
    ExpectPoints({startDwg, {80, 60}}, arrow.PointList);

    A("actSelectObject")->trigger();
    EXPECT_EQ(crTarnSelect, mgr.TakeoffCursorMode());
    Hover(startDwg.X, startDwg.Y);
    ASSERT_EQ(ats_Arrow, mgr.Annotation1.Selected);
    ASSERT_EQ(0, mgr.Annotation1.SelectedPoint);
    mgr.PrepareContextMenu();
    // The action's text follows the selection: an arrow offers its point, a comment the whole
    // object.
    EXPECT_EQ("Move Point", A("actMoveObject")->text().toStdString());
    EXPECT_FALSE(A("actMoveObject")->isEnabled()) << "the start stays at its comment";
    // A hit on the arrow already selected keeps its point: away first, then the tip.
    Hover(110, 85);
    EXPECT_EQ(ats_None, mgr.Annotation1.Selected);
    Hover(80, 60);
    ASSERT_EQ(1, mgr.Annotation1.SelectedPoint);
    mgr.PrepareContextMenu();
    EXPECT_TRUE(A("actMoveObject")->isEnabled());
    A("actMoveObject")->trigger();
    EXPECT_EQ(crTarnTakeoff1, mgr.TakeoffCursorMode());
    // The move is carried out by hovering to the new place and clicking there; only point 1
    // changes and the selection is dropped afterwards.
    Hover(90, 70);
    Click(90, 70);
    ExpectPoints({startDwg, {90, 70}}, mgr.Annotation1.getArrowInfo(0).PointList);
    EXPECT_EQ(ats_None, mgr.Annotation1.Selected);
}

TEST_F(DwgMgrAnnotationTest, SelectedAnnotationsAreEditedMovedAndDeleted)
{
    AnswerLineStyle("Polygon Highlight Style");
    A("actAddHighlightPolygon")->trigger();
    for (int k = 0; k < 3; ++k)
        Click(pts[k].X, pts[k].Y);
    A("actClose")->trigger();
    AddComment("Note", 20, 70);

    A("actSelectObject")->trigger();
    // This is the polygon's second corner, well away from the comment at (20, 70), so the hit can
    // only be the highlight.
    Hover(50, 10);
    ASSERT_EQ(ats_Highlight, mgr.Annotation1.Selected);
    mgr.PrepareContextMenu();
    EXPECT_TRUE(A("actEditObject")->isEnabled());
    EXPECT_TRUE(A("actDeleteObject")->isEnabled());
    EXPECT_FALSE(A("actMoveObject")->isEnabled()) << "highlights do not move";
    AnswerLineStyle("Change Highlight Style", 0xFF0000, 4);
    A("actEditObject")->trigger();
    EXPECT_EQ(0xFF0000, mgr.Annotation1.getHighlightInfo(0).Color);
    EXPECT_EQ(4, mgr.Annotation1.getHighlightInfo(0).Width);
    EXPECT_NE(crTarnSelect, mgr.TakeoffCursorMode()) << "editing ends select mode";

    // Select mode ended with the edit, so it has to be entered again before the next hover can
    // select.
    A("actSelectObject")->trigger();
    Hover(20, 70);
    ASSERT_EQ(ats_Comment, mgr.Annotation1.Selected);
    mgr.PrepareContextMenu();
    EXPECT_EQ("Move Object", A("actMoveObject")->text().toStdString());
    A("actMoveObject")->trigger();
    Click(60, 80);
    EXPECT_NEAR(60, mgr.Annotation1.getCommentInfo(0).X, 0.5);
    EXPECT_NEAR(80, mgr.Annotation1.getCommentInfo(0).Y, 0.5);

    A("actSelectObject")->trigger();
    Hover(10, 10);
    ASSERT_EQ(ats_Highlight, mgr.Annotation1.Selected);
    A("actDeleteObject")->trigger();
    EXPECT_EQ(0, mgr.Annotation1.HighlightCount());
    EXPECT_EQ(1, mgr.Annotation1.CommentCount());
    EXPECT_FALSE(A("actCancelAnnotation")->isEnabled());
}

TEST_F(DwgMgrAnnotationTest, TwoSelectedDrawingsDisableEveryAddActionAndTheContextMenu)
{
    AddTiff("b.tif");
    mgr.RefreshDrawingList();
    EXPECT_TRUE(A("actAddArrow")->isEnabled());
    mgr.SelectItems({0, 1});
    // The selection was set in code, so the list's click handler is called directly to make the
    // manager react to it.
    mgr.lbDrawingsClick();
    for (const char* name :
         {"actAddArrow", "actAddComment", "actAddHighlight", "actAddHighlightPolygon",
          "actAddHighlightCircleCR", "actAddHighlightCircle3Pt", "actAddHighlightRectangle"})
        EXPECT_FALSE(A(name)->isEnabled()) << name;
    EXPECT_EQ(nullptr, mgr.LEADViewer->ViewPopupMenu());
    EXPECT_FALSE(A("actRotateDrawing")->isEnabled());
}

TEST_F(DwgMgrAnnotationTest, TheNextDialogStartsWithTheLastLineSettingsAndTheManagersFont)
{
    QFont font("DejaVu Serif", 11);
    mgr.setFont(font);
    AnswerLineStyle("Rectangle Highlight Style", 0x00FF00, 5);
    A("actAddHighlightRectangle")->trigger();
    // A rectangle ends at its third click, so two clicks and a hover leave it unfinished for the
    // screenshot and for Cancel.
    Click(10, 10);
    // An annotation in progress: two corners and the elastic line to the pointer.
    Click(50, 10);
    Hover(50, 40);
    QApplication::processEvents();
    Screenshot("DwgMgrAnnotationInProgress");
    A("actCancelAnnotation")->trigger();
    EXPECT_EQ(0, mgr.Annotation1.HighlightCount());

    // Refers to the manager's own comment dialog, so the answer below can read the settings it was
    // opened with. They come from the rectangle's dialog, although that highlight was cancelled.
    TTarnAdvAnnotateDlg& comment = mgr.AnnotateDlg();
    script->Push({"Comment Properties", [&](QDialog&) {
                      EXPECT_EQ(0x00FF00, comment.LineColor);
                      EXPECT_EQ(5, comment.LineWidth);
                      EXPECT_EQ("DejaVu Serif", comment.AnnotationFont.Name);
                      // Returning 2 answers with Cancel, so no annotation is started.
                      return 2;
                  }});
    A("actAddComment")->trigger();
    EXPECT_EQ(at_None, mgr.AnnotationType()) << "Cancel starts nothing";
    EXPECT_TRUE(A("actAddArrow")->isEnabled());
    // Two dialogs were asked in all, the line style and the comment; subtracting the first leaves
    // one.
    EXPECT_EQ(1u, script->Asked().size() - 1);
}

} // namespace
} // namespace tarn
