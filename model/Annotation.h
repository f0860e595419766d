#pragma once
// The annotations of one drawing: comments (text in a box anchored at a point), arrows and
// highlights, in drawing coordinates. They travel as text, stored as the comment lines of
// the drawing's entry:
//
//   20,512,330,2,0
//   27,0,0,1,255,-13,Arial,0,0,10,1,0,0,0
//   21,0,0,Check the door schedule, sheet A5
//   22
//   28,600,400,2,0,255,0,5
//   29,650,450,
//   30
//   23,100,100,2,0,65535,255
//   24,200,100,
//   25,200,200
//
// The first field of every line is a TDrawAction ordinal.
//
// Drawing goes through the owner's canvas and OffsetScalePointEvent, which maps a drawing
// point to a screen point of that canvas; hit tests work in drawing coordinates.

#include "model/DrawAction.h"
#include "model/TarnFont.h"
#include "platform/canvas/Canvas.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Object.h"
#include "platform/core/PenStyle.h"

#include <functional>
#include <string>
#include <vector>

namespace tarn {

enum TAnnotationType : uint8_t {
    at_None,
    at_Comment,
    at_Arrow,
    at_HighlightPoly,
    at_HighlightCtrRad,
    at_HighlightCirc3Pt,
    at_HighlightRect
};

enum TAnnotationSelection : uint8_t { ats_None, ats_Comment, ats_Arrow, ats_Highlight };

struct TCommentInfo {
    TDrawAction Action = daAnnotateStart;
    // The anchor in drawing coordinates.
    double X = 0;
    double Y = 0;
    TPenStyle Style = psSolid;
    int Width = 2;
    TarnFont Font;
    // The box in screen pixels as last drawn.
    TRect Box;
    // One entry per text line.
    std::vector<std::string> Comment;
};

struct TArrowInfo {
    TDrawAction Action = daArrowStart;
    // Drawing coordinates.
    std::vector<TTarnRealPoint> PointList;
    TColor Color = 255;
    TPenStyle Style = psSolid;
    int Width = 2;
    // The comment whose box the arrow starts from, -1 for none; which point of the box (0 to
    // 7).
    int Associated = -1;
    int AssociatedPosition = 0;
};

struct THighlightInfo {
    // daCircle1 (three points), daRect1 (three corners), daHighlightStart (polygon) or
    // daCircleCtr (centre and a point on the circle).
    TDrawAction Action = daHighlightStart;
    std::vector<TTarnRealPoint> PointList;
    TColor Color = 255;
    TPenStyle Style = psSolid;
    int Width = 2;
    int FillStyle = 255;
};

// Converts a drawing point into a screen point.
using TOffsetScalePointEvent =
    std::function<void(double X, double Y, TPoint& thePoint, TObject* Sender)>;

class TAnnotation : public TObject {
public:
    TAnnotation() = default;

    // The font of new comments.
    TarnFont AnnotationFont;
    // The surface Draw paints on, not owned; none at creation.
    TCanvas* Canvas = nullptr;
    bool CADCanvas = false;
    // The annotations belong to a cell and take its colour.
    bool CellAnnotation = false;
    int DpiX = 0;
    TColor LineColor = 0;
    TPenStyle LineStyle = psSolid;
    int LineWidth = 0;
    TTarnRealPoint Origin;
    // Together with DpiX and ScreenPixelsPerInch, sizes the arrow heads.
    double Scale = 0;
    // The screen's pixels per inch; the owner sets it from the screen it shows.
    int ScreenPixelsPerInch = 96;
    TColor SelectionColor = 0;
    // Drawing units.
    double SelectionRadius = 0;
    double Zoom = 1.0;
    TOffsetScalePointEvent OffsetScalePointEvent;
    // The width drawn for an annotation's Width (screen pixels); without it, Width itself.
    // The engine sets it so that the preview and the page show widths to their scale.
    std::function<int(int Width)> PenWidthEvent;
    // Pixels of Canvas per screen pixel: comment texts, their margins and arrow heads (sized
    // in screen pixels) and hatches are drawn that much larger. The engine sets it so that
    // the preview and the printed page show them to their scale.
    double PixelScale = 1.0;
    TNotifyEvent OnSelectionChange;

    TAnnotationSelection Selected = ats_None;
    int SelectedIndex = -1;
    int SelectedPoint = -1;

    // Arrows + comments + highlights.
    int Count() const;
    int CommentCount() const { return static_cast<int>(fComments.size()); }
    int ArrowCount() const { return static_cast<int>(fArrows.size()); }
    int HighlightCount() const { return static_cast<int>(fHighlights.size()); }

    // Append, clear the selection and raise OnSelectionChange.
    void AddComment(TCommentInfo info);
    void AddArrow(TArrowInfo info);
    void AddHighlight(THighlightInfo info);
    // EArgumentOutOfRangeException for an index outside the list.
    const TCommentInfo& getCommentInfo(int i) const;
    void setCommentInfo(int i, TCommentInfo info);
    const TArrowInfo& getArrowInfo(int i) const;
    void setArrowInfo(int i, TArrowInfo info);
    const THighlightInfo& getHighlightInfo(int i) const;
    void setHighlightInfo(int i, THighlightInfo info);

    // Every comment anchor, arrow point and highlight point moves to map's point (the drawing
    // was turned).
    void MapPoints(const std::function<TTarnRealPoint(const TTarnRealPoint&)>& map);

    // Removes every annotation; the selection stays.
    void Clear();
    // ats_None, -1, -1 without an event.
    void ClearSelection();

    // Draws all comments, then all arrows, then all highlights on Canvas, the selected one in
    // SelectionColor, and stores each comment's screen box in its Box; then sets the canvas
    // pen width to 1. Nothing without OffsetScalePointEvent or Canvas. Highlights without the
    // points their kind needs are left out. Without CellAnnotation, LineColor is left at the
    // colour last drawn; with it, every comment's font takes LineColor.
    void Draw();
    // The screen box of the comment's text at its anchor, measured on Canvas with its font at
    // its own size (not zoomed). Without OffsetScalePointEvent the anchor's coordinates are
    // taken as screen pixels; without Canvas the box is empty.
    TRect CommentBox(const TCommentInfo& theComment) const;
    // A point of comment Comment's last drawn Box: 0 top left, then counter-clockwise round
    // the box to 7, the middle of the top edge; any other value gives (0, 0). An index
    // outside the comments raises EArgumentOutOfRangeException.
    TPoint getArrowStart(int Comment, int ArrowStartPoint) const;
    // Hit test in drawing units around ptTest1 (SelectionRadius, bounds included): arrow
    // points first, then comment anchors, then highlight points. A hit on the annotation
    // already selected changes nothing; any other result becomes the selection and raises
    // OnSelectionChange. ptTest2 is not used.
    void TestSelection(const TTarnRealPoint& ptTest1, const TTarnRealPoint& ptTest2);
    // Deletes the selected annotation (a comment with the arrows that start at it) and clears
    // the selection. A SelectedIndex that names no annotation raises
    // EArgumentOutOfRangeException and deletes nothing.
    void DeleteSelected();

    // Per comment: its font colour, "," and its first text line (empty for a comment without
    // text), each ended by a line break.
    std::string CommentLines() const;

    // The text form: comments, arrows, highlights; every line ended by CR LF. An arrow or
    // highlight without the points its kind needs cannot be written
    // (EArgumentOutOfRangeException).
    std::string Text() const;
    // Replaces every annotation by those read from text. A line inside a record whose code is
    // not an integer raises EConvertError and leaves the annotations as they were.
    void SetText(const std::string& text);

private:
    void SelectionReset();
    void ChangeSelection(TAnnotationSelection kind, int index, int point);
    TPoint ScreenPoint(double x, double y) const;
    int PenWidth(int width) const;
    void DrawComment(TCanvas& canvas, int i);
    void DrawArrow(TCanvas& canvas, int i);
    void DrawHighlight(TCanvas& canvas, int i);

    std::vector<TCommentInfo> fComments;
    std::vector<TArrowInfo> fArrows;
    std::vector<THighlightInfo> fHighlights;
};

} // namespace tarn
