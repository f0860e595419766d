// The on-screen manager's annotations: comments, arrows and highlights drawn over the preview,
// with selection, editing, moving and deleting. Points are drawing coordinates of the
// selected viewer; mouse input arrives in its screen coordinates.

#include "files/dlgAdvDwgMgr_OS.h"

#include "display/TarnRubberband.h"
#include "display/TarnViewerMouseIF.h"
#include "model/AdvDrawListN.h"
#include "platform/canvas/PainterCanvas.h"
#include "platform/shell/ScriptedAnswers.h"
#include "ui/FontConvert.h"
#include "ui/TarnAdvAnnotateDlg.h"
#include "ui/dlgAdvLineStyle.h"
#include "widgets/ScreenInfo.h"
#include "widgets/TarnAdvToolbar.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>

namespace tarn {

// Without a selected viewer the result is the origin, so callers must check for a viewer where the
// difference matters.
TPoint TdlgAdvDwgMgr_OS::DrawingToScreen(double x, double y) const
{
    return fSelectedViewer ? fSelectedViewer->PointDrawingToScreen({x, y}) : TPoint{0, 0};
}

TTarnRealPoint TdlgAdvDwgMgr_OS::ScreenToDrawing(int x, int y) const
{
    return fSelectedViewer ? fSelectedViewer->PointScreenToDrawing({x, y}) : TTarnRealPoint{};
}

// The annotation dialog keeps the colour dialog for the whole window; the arrow and highlight
// dialogs borrow it through this getter.
TSelectColorDlg* TdlgAdvDwgMgr_OS::SelectColorDlg() const
{
    return fAnnotateDlg->SelectColorDlg();
}

void TdlgAdvDwgMgr_OS::SetSelectColorDlg(TSelectColorDlg* value)
{
    fAnnotateDlg->SetSelectColorDlg(value);
}

// Runs from the selected viewer's OnDraw. Finished annotations come first, then the line being
// drawn, then the frame of a comment being placed, so that unfinished work lies on top.
void TdlgAdvDwgMgr_OS::DrawAnnotations()
{
    if (!fSelectedViewer || fList->Count() == 0)
        return;
    QPaintDevice* device = fSelectedViewer->DrawCanvas();
    if (!device)
        return;
    TPainterCanvas canvas(*device);
    // The canvas lives only for this call, so Annotation1 gets a pointer to it that is taken back
    // below. Scale and zoom are handed over on each paint because they may have changed since the
    // last one.
    Annotation1.Canvas = &canvas;
    Annotation1.Scale = fSelectedViewer->Scale();
    Annotation1.DpiX = fList->DpiX();
    Annotation1.Zoom = AnnotationZoom();
    Annotation1.ScreenPixelsPerInch = ScreenMetrics().PixelsPerInch;
    Annotation1.Draw();
    // One point makes no line yet. Three points give the two segments 0-1 and 1-2; the closing
    // side of a polygon is left to the rubber band.
    if (MouseIF->Enabled() && fPoints.size() > 1) {
        canvas.Pen.Color = LastLineColor;
        canvas.Pen.Width = LastLineWidth;
        canvas.Pen.Style = LastLineStyle;
        canvas.Pen.Mode = pmCopy;
        const TPoint first = DrawingToScreen(fPoints[0].X, fPoints[0].Y);
        canvas.MoveTo(first.X, first.Y);
        for (size_t i = 1; i < fPoints.size(); ++i) {
            // Points are kept in drawing coordinates and converted on each paint, so the
            // unfinished line follows zooming and scrolling.
            const TPoint p = DrawingToScreen(fPoints[i].X, fPoints[i].Y);
            canvas.LineTo(p.X, p.Y);
        }
    }
    // A frame without width means that no comment is being placed; EndAnnotation empties it. The
    // clear brush keeps the drawing visible inside the frame.
    if (fCommentCursor.Width() > 0) {
        canvas.Pen.Color = clBlack;
        canvas.Pen.Width = 1;
        canvas.Pen.Style = psDot;
        canvas.Pen.Mode = pmCopy;
        canvas.Brush.Style = bsClear;
        canvas.Rectangle(fCommentCursor);
    }
    Annotation1.Canvas = nullptr;
    if (!fPoints.empty() && MouseIF->Enabled()) {
        Rubberband->SetRubberbandStart(fPoints.back());
        Rubberband->SetRubberbandEnd(fPoints.front());
    }
}

// Draws the band to the mouse. A count of two or more gives two legs, anchor1 to mouse to anchor2;
// otherwise there is one leg from anchor1, and anchor2 is not used.
void TdlgAdvDwgMgr_OS::RubberbandTo(const TTarnRealPoint& anchor1, const TTarnRealPoint& anchor2,
                                    const TTarnRealPoint& mouse, int count)
{
    fLastMouse = mouse;
    if (!fSelectedViewer || !fSelectedViewer->DrawCanvas())
        return;
    TPainterCanvas canvas(*fSelectedViewer->DrawCanvas());
    // The rubber band holds the canvas only while it draws, since the canvas is gone when this
    // method returns.
    Rubberband->SetCanvas(&canvas);
    Rubberband->SetLineColor(LastLineColor);
    if (count >= 2)
        Rubberband->Rubberband(anchor1, mouse, anchor2, true, false, 2);
    else
        Rubberband->Rubberband(anchor1, mouse, mouse, true, false, 1);
    Rubberband->SetCanvas(nullptr);
}

void TdlgAdvDwgMgr_OS::RubberbandOff()
{
    if (!fSelectedViewer || !fSelectedViewer->DrawCanvas()) {
        return;
    }
    TPainterCanvas canvas(*fSelectedViewer->DrawCanvas());
    Rubberband->SetCanvas(&canvas);
    Rubberband->BandOff();
    Rubberband->SetCanvas(nullptr);
}

void TdlgAdvDwgMgr_OS::SetTakeoffCursorMode(TCursor cursor)
{
    // The mode is remembered even without a viewer, because the mouse handlers decide by
    // fCursorMode: crTarnTakeoff1 places points, crTarnSelect picks objects, and other cursors do
    // nothing.
    fCursorMode = cursor;
    if (fSelectedViewer)
        fSelectedViewer->ChangeTakeoffCursor(cursor);
}

// ---- Enabling ---------------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::EnableAnnotationActions(bool Enable)
{
    // Annotations belong to a single drawing, so adding is off as soon as several are selected.
    // With nothing annotated yet there is also nothing to select.
    const bool arrow = Enable && lbDrawings->selectedItems().size() <= 1 && SelectedCount() == 1;
    for (const char* name :
         {"actAddArrow", "actAddComment", "actAddHighlight", "actAddHighlightPolygon",
          "actAddHighlightCircleCR", "actAddHighlightCircle3Pt", "actAddHighlightRectangle"})
        Action(name)->setEnabled(arrow);
    Action("actSelectObject")->setEnabled(arrow && Annotation1.Count() > 0);
}

// Enters the placing mode shared by comments, arrows, highlights and moves. Opening, rotating and
// scaling are turned off so that the drawing stays the same under half-placed points.
// EndAnnotation is the counterpart.
void TdlgAdvDwgMgr_OS::BeginAnnotation()
{
    Action("actCancelAnnotation")->setEnabled(true);
    for (const char* name : {"actAddComment", "actOpenDrawing", "actRotateDrawing",
                             "actScaleDrawing", "actAddHighlight", "actAddArrow"})
        Action(name)->setEnabled(false);
    MouseIF->SetEnabled(true);
    MouseIF->SetMouseAction(osm_Draw);
    SetTakeoffCursorMode(crTarnTakeoff1);
}

// Common exit after placing, moving, editing, deleting and cancelling. It does not empty fPoints;
// actCloseExecute and actCancelAnnotationExecute do that before they call it.
void TdlgAdvDwgMgr_OS::EndAnnotation()
{
    // The selection is lost from here on, so callers that still need Annotation1.Selected, such as
    // FinishMove, must use it before this call.
    Annotation1.ClearSelection();
    fAnnotationType = at_None;
    fCommentCursor = {};
    Action("actCancelAnnotation")->setEnabled(false);
    Action("actClose")->setEnabled(false);
    const bool viewer = fSelectedViewer != nullptr;
    // Has to run after the annotation was added or deleted, because it looks at
    // Annotation1.Count(): deleting the last object turns "actSelectObject" off.
    EnableAnnotationActions(viewer);
    ShowDrawingProperties(viewer);
    Action("actOpenDrawing")->setEnabled(true);
    // The one rule of "Scale..." and "Rotate...": a drawing with takeoff cells is never
    // rescaled or turned.
    ApplyScaleRotateRule();
    MouseIF->SetMouseAction(osm_None);
    MouseIF->SetEnabled(false);
    DrawList->SetShowPoints(false);
    fMoving = false;
    SetTakeoffCursorMode(crDefault);
    if (fSelectedViewer)
        fSelectedViewer->InvalidateControl();
}

// ---- Dialogs ----------------------------------------------------------------------------------

bool TdlgAdvDwgMgr_OS::ExecuteArrowDialog(int& Width, TPenStyle& Style, TColor& Color, int& Comment,
                                          int& Location)
{
    // The parameters carry the start values in and the chosen values out. When the dialog is left
    // without OK, they and fAttached keep their values.
    TdlgAdvLineStyle dlg(this);
    dlg.setFont(font());
    dlg.SetTheme(this->Style());
    dlg.SetINIFile(GetINIFile());
    dlg.SetINISection("Arrow Properties Dialog");
    dlg.HelpFile = HelpFile;
    dlg.SetSelectColorDlg(SelectColorDlg());
    dlg.SetShowArrow(true);
    dlg.SetLineColor(Color);
    dlg.SetLineStyle(static_cast<int>(Style));
    dlg.SetLineWidth(Width);
    dlg.SetCommentLines(Annotation1.CommentLines());
    dlg.SetAssociatedComment(Comment);
    dlg.SetAssociatedLocation(Location);
    dlg.SetAssociatedArrow(Comment != -1);
    if (ExecModal(dlg) != 1)
        return false;
    Color = dlg.LineColor();
    Style = static_cast<TPenStyle>(dlg.LineStyle());
    Width = dlg.LineWidth();
    // Whether the arrow is tied to a comment comes back in this member, apart from Comment.
    // Callers must look at fAttached before they use the comment index.
    fAttached = dlg.AssociatedArrow();
    Comment = dlg.AssociatedComment();
    Location = dlg.AssociatedLocation();
    return true;
}

// Uses the same dialog class as the arrow, without the arrow part and with its own settings
// section. Kind only chooses the caption; at_None, passed when editing, keeps the general one.
bool TdlgAdvDwgMgr_OS::ExecuteHighlightDialog(int& Width, TPenStyle& Style, TColor& Color,
                                              TAnnotationType Kind)
{
    TdlgAdvLineStyle dlg(this);
    dlg.setFont(font());
    dlg.SetTheme(this->Style());
    dlg.SetINIFile(GetINIFile());
    dlg.SetINISection("Highlight Properties Dialog");
    dlg.HelpFile = HelpFile;
    dlg.SetSelectColorDlg(SelectColorDlg());
    dlg.SetShowArrow(false);
    const char* caption = "Change Highlight Style";
    switch (Kind) {
    case at_HighlightPoly:
        caption = "Polygon Highlight Style";
        break;
    case at_HighlightCtrRad:
        caption = "Circle (Ctr && Rad) Highlight Style";
        break;
    case at_HighlightCirc3Pt:
        caption = "Circle (3 pt) Highlight Style";
        break;
    case at_HighlightRect:
        caption = "Rectangle Highlight Style";
        break;
    default:
        break;
    }
    dlg.SetDialogCaption(caption);
    dlg.SetLineColor(Color);
    dlg.SetLineStyle(static_cast<int>(Style));
    dlg.SetLineWidth(Width);
    if (ExecModal(dlg) != 1)
        return false;
    Color = dlg.LineColor();
    Style = static_cast<TPenStyle>(dlg.LineStyle());
    Width = dlg.LineWidth();
    return true;
}

// ---- Adding -----------------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::actAddCommentExecute()
{
    DrawList->SetCursor(-1, -1);
    // The text is entered before the place is chosen. It stays in fAnnotateDlg until
    // ViewerLeftPoint reads the lines at the click, so nothing may clear the dialog in between.
    TTarnAdvAnnotateDlg& dlg = *fAnnotateDlg;
    dlg.TakeoffCell = false;
    dlg.Clear();
    dlg.Zoom = AnnotationZoom();
    dlg.AnnotationFont = FromQFont(font(), clBlack);
    dlg.LineColor = LastLineColor;
    dlg.LineWidth = LastLineWidth;
    dlg.LineStyle = LastLineStyle;
    if (!dlg.Execute())
        return;
    fAnnotationType = at_Comment;
    DrawList->SetShowPoints(false);
    // Only the size of this frame matters; ViewerMouseMove puts it at the mouse.
    fCommentCursor = dlg.AnnotateRect();
    LastLineColor = dlg.LineColor;
    LastLineWidth = dlg.LineWidth;
    LastLineStyle = dlg.LineStyle;
    BeginAnnotation();
}

void TdlgAdvDwgMgr_OS::StartHighlight(TAnnotationType Kind)
{
    // Highlights are not tied to a comment, so leftovers of an earlier arrow are cleared.
    fAttached = false;
    fAttachComment = -1;
    fAttachLocation = 0;
    if (!ExecuteHighlightDialog(LastLineWidth, LastLineStyle, LastLineColor, Kind))
        return;
    fAnnotationType = Kind;
    BeginAnnotation();
    // The first click has to begin a new shape, so no earlier point or band may remain.
    fPoints.clear();
    Rubberband->BandOff();
}

void TdlgAdvDwgMgr_OS::actAddArrowExecute()
{
    fAttachComment = -1;
    fAttachLocation = 0;
    fAttached = false;
    if (!ExecuteArrowDialog(LastLineWidth, LastLineStyle, LastLineColor, fAttachComment,
                            fAttachLocation))
        return;
    fAnnotationType = at_Arrow;
    BeginAnnotation();
    fPoints.clear();
    Rubberband->BandOff();
    // A tied arrow starts at its comment, not at a click. The start comes as a screen point and is
    // turned into a drawing point, which becomes point 0; one click then gives the two points an
    // arrow needs. The range test also covers the -1 of a free arrow.
    if (fAttached && fAttachComment >= 0 && fAttachComment < Annotation1.CommentCount()) {
        const TPoint start = Annotation1.getArrowStart(fAttachComment, fAttachLocation);
        const TTarnRealPoint p = ScreenToDrawing(start.X, start.Y);
        fPoints.push_back(p);
        Rubberband->SetRubberbandStart(p);
    }
}

// ---- Mouse ------------------------------------------------------------------------------------

void TdlgAdvDwgMgr_OS::ViewerMouseMove(int X, int Y)
{
    if (!fSelectedViewer)
        return;
    const TTarnRealPoint P = ScreenToDrawing(X, Y);
    const TCursor cursor = fCursorMode;
    // In select mode the movement alone picks the object under the mouse. PrepareContextMenu later
    // reads that selection, so no click is needed.
    if (cursor == crTarnSelect) {
        TakeSelectRadius();
        Annotation1.TestSelection(P, P);
        return;
    }
    if (cursor != crTarnTakeoff1)
        return;
    // A move is handled before the annotation kinds because it uses the same fAnnotationType
    // values as adding does.
    if (fMoving) {
        if (fAnnotationType == at_Comment) {
            // The frame keeps its size and takes the mouse as its top left corner: 80 by 30 at
            // mouse 200, 100 becomes 200, 100, 280, 130.
            fCommentCursor = {X, Y, X + fCommentCursor.Width(), Y + fCommentCursor.Height()};
            fSelectedViewer->InvalidateControl();
        } else {
            RubberbandTo(fMoveAnchor1, fMoveAnchor2, P, fMoveNeighbours);
        }
        return;
    }
    switch (fAnnotationType) {
    case at_Comment:
        fCommentCursor = {X, Y, X + fCommentCursor.Width(), Y + fCommentCursor.Height()};
        fSelectedViewer->InvalidateControl();
        break;
    case at_Arrow:
    case at_HighlightCtrRad:
    case at_HighlightCirc3Pt:
    case at_HighlightRect:
        if (!fPoints.empty())
            RubberbandTo(fPoints.back(), fPoints.back(), P, 1);
        break;
    case at_HighlightPoly:
        // The band shows the two sides a click would create, from the last point to the mouse and
        // back to the first. With a single point the count is 1 and one leg is drawn.
        if (!fPoints.empty())
            RubberbandTo(fPoints.back(), fPoints.front(), P, static_cast<int>(fPoints.size()));
        break;
    default:
        break;
    }
}

// Takes a copy of the selected object, changes its position and stores it back. A comment moves as
// a whole, while an arrow moves only the point fMovePoint. Other selections change nothing, and
// the mode ends in each case.
void TdlgAdvDwgMgr_OS::FinishMove(const TTarnRealPoint& P)
{
    if (Annotation1.Selected == ats_Comment) {
        TCommentInfo info = Annotation1.getCommentInfo(fMoveIndex);
        info.X = P.X;
        info.Y = P.Y;
        Annotation1.setCommentInfo(fMoveIndex, std::move(info));
    } else if (Annotation1.Selected == ats_Arrow) {
        TArrowInfo info = Annotation1.getArrowInfo(fMoveIndex);
        if (fMovePoint >= 0 && fMovePoint < static_cast<int>(info.PointList.size()))
            info.PointList[static_cast<size_t>(fMovePoint)] = P;
        Annotation1.setArrowInfo(fMoveIndex, std::move(info));
    }
    EndAnnotation();
}

void TdlgAdvDwgMgr_OS::ViewerLeftPoint(int X, int Y)
{
    if (!fSelectedViewer || fCursorMode != crTarnTakeoff1)
        return;
    // The band is taken away before the points change, since it hangs on the old ones.
    RubberbandOff();
    const TTarnRealPoint P = ScreenToDrawing(X, Y);
    // During a move fAnnotationType is at_Comment or at_Arrow as well. Without this early exit the
    // switch below would add a second object.
    if (fMoving) {
        FinishMove(P);
        return;
    }
    switch (fAnnotationType) {
    case at_Comment: {
        DrawList->SetCursor(-1, -1);
        TCommentInfo info;
        info.X = P.X;
        info.Y = P.Y;
        // The lines are those left in the dialog by actAddCommentExecute.
        for (int i = 0; i < fAnnotateDlg->Count(); ++i)
            info.Comment.push_back(fAnnotateDlg->getLine(i));
        info.Width = fAnnotateDlg->LineWidth;
        info.Style = fAnnotateDlg->LineStyle;
        info.Font = fAnnotateDlg->AnnotationFont;
        info.Action = daAnnotateStart;
        Annotation1.AddComment(std::move(info));
        EndAnnotation();
        break;
    }
    case at_Arrow:
    case at_HighlightPoly:
    case at_HighlightCtrRad:
    case at_HighlightCirc3Pt:
    case at_HighlightRect:
        AddAnnotationPoint(P);
        break;
    default:
        break;
    }
}

// Collects one clicked point and decides whether the shape is complete. Arrows need 2 points and
// polygons 3, and both stay open until the user closes them. A centre and radius circle closes
// itself at 2 points, a three-point circle or a rectangle at 3.
void TdlgAdvDwgMgr_OS::AddAnnotationPoint(const TTarnRealPoint& P)
{
    fPoints.push_back(P);
    Rubberband->SetRubberbandStart(P);
    // With one point the band starts and ends at the same place, until a second point gives it a
    // direction.
    if (fPoints.size() == 1)
        Rubberband->SetRubberbandEnd(P);
    const size_t n = fPoints.size();
    switch (fAnnotationType) {
    case at_Arrow:
        Action("actClose")->setEnabled(n >= 2);
        break;
    case at_HighlightPoly:
        Action("actClose")->setEnabled(n >= 3);
        break;
    case at_HighlightCtrRad:
        if (n >= 2)
            actCloseExecute();
        break;
    case at_HighlightCirc3Pt:
    case at_HighlightRect:
        if (n >= 3)
            actCloseExecute();
        break;
    default:
        break;
    }
    if (fSelectedViewer)
        fSelectedViewer->InvalidateControl();
}

// ---- Ending, selecting, editing ---------------------------------------------------------------

void TdlgAdvDwgMgr_OS::actCloseExecute()
{
    // Reached from the user's action and from AddAnnotationPoint when a shape has all its points.
    // Each object gets its own copy of fPoints, which is emptied afterwards.
    if (fAnnotationType == at_Arrow) {
        TArrowInfo info;
        info.PointList = fPoints;
        info.Color = LastLineColor;
        info.Style = LastLineStyle;
        info.Width = LastLineWidth;
        // An arrow without a comment is stored with -1, the value that the context menu and the
        // arrow dialog test for.
        info.Associated = fAttached ? fAttachComment : -1;
        info.AssociatedPosition = fAttached ? fAttachLocation : 0;
        Annotation1.AddArrow(std::move(info));
    } else if (fAnnotationType >= at_HighlightPoly) {
        // This branch relies on the highlight kinds following at_HighlightPoly in the enumeration;
        // a new kind placed before it would be dropped here.
        THighlightInfo info;
        info.PointList = fPoints;
        info.Color = LastLineColor;
        info.Style = LastLineStyle;
        info.Width = LastLineWidth;
        info.Action = fAnnotationType == at_HighlightPoly      ? daHighlightStart
                      : fAnnotationType == at_HighlightCtrRad  ? daCircleCtr
                      : fAnnotationType == at_HighlightCirc3Pt ? daCircle1
                                                               : daRect1;
        Annotation1.AddHighlight(std::move(info));
    }
    fPoints.clear();
    EndAnnotation();
}

void TdlgAdvDwgMgr_OS::actCancelAnnotationExecute()
{
    if (!fSelectedViewer)
        return;
    // The band goes first, then the points, so the repaint started by EndAnnotation shows nothing
    // of the unfinished shape.
    RubberbandOff();
    fPoints.clear();
    EndAnnotation();
}

void TdlgAdvDwgMgr_OS::actSelectObjectExecute()
{
    fAnnotationType = at_None;
    for (const char* name :
         {"actCancelAnnotation", "actClose", "actAddComment", "actAddArrow", "actAddHighlight",
          "actAddHighlightPolygon", "actAddHighlightCircleCR", "actAddHighlightCircle3Pt",
          "actAddHighlightRectangle", "actOpenDrawing", "actRotateDrawing", "actScaleDrawing"})
        Action(name)->setEnabled(false);
    // The loop above turned this off together with the rest; it must stay available as the way out
    // of select mode.
    Action("actCancelAnnotation")->setEnabled(true);
    MouseIF->SetEnabled(true);
    DrawList->SetShowPoints(true);
    if (fSelectedViewer) {
        fSelectedViewer->InvalidateControl();
        SetTakeoffCursorMode(crTarnSelect);
    }
}

void TdlgAdvDwgMgr_OS::PrepareContextMenu()
{
    QAction* del = Action("actDeleteObject");
    QAction* edit = Action("actEditObject");
    QAction* move = Action("actMoveObject");
    // The layer entries only while a toolbar with layers is shown; "Add Highlight" heads its
    // kinds and follows its action.
    const bool layers = !atbCAD->isHidden() || !atbVectorPDF->isHidden();
    popLayersSeparator->setVisible(layers);
    popShowLayers->setVisible(layers);
    popShowLayers->setEnabled(Action("actShowLayers")->isEnabled());
    popShowLayers->setChecked(Action("actShowLayers")->isChecked());
    popHighlight->menuAction()->setEnabled(Action("actAddHighlight")->isEnabled());
    const bool selectMode = fSelectedViewer && fCursorMode == crTarnSelect;
    // Outside select mode the object entries stay off, whatever Annotation1 still has selected.
    if (!selectMode) {
        del->setEnabled(false);
        edit->setEnabled(false);
        move->setEnabled(false);
        return;
    }
    const bool any = Annotation1.Selected != ats_None;
    del->setEnabled(any);
    edit->setEnabled(any);
    Action("actSelectObject")->setEnabled(false);
    Action("actCancelAnnotation")->setEnabled(true);
    switch (Annotation1.Selected) {
    case ats_Comment:
        move->setText("Move Object");
        move->setEnabled(true);
        break;
    case ats_Arrow: {
        move->setText("Move Point");
        const TArrowInfo& arrow = Annotation1.getArrowInfo(Annotation1.SelectedIndex);
        // Point 0 of a tied arrow is given by its comment, so it cannot be dragged. With
        // Associated 2, point 0 is refused and point 1 allowed; a free arrow lets each point move.
        move->setEnabled(Annotation1.SelectedPoint > 0 || arrow.Associated == -1);
        break;
    }
    default:
        // A highlight can be edited and deleted but not moved, which matches the early return in
        // actMoveObjectExecute.
        move->setEnabled(false);
        break;
    }
}

void TdlgAdvDwgMgr_OS::actEditObjectExecute()
{
    const int index = Annotation1.SelectedIndex;
    switch (Annotation1.Selected) {
    case ats_Comment: {
        // Editing works on a copy, stored back only after OK, so a cancelled dialog changes
        // nothing.
        TCommentInfo info = Annotation1.getCommentInfo(index);
        TTarnAdvAnnotateDlg& dlg = *fAnnotateDlg;
        dlg.TakeoffCell = false;
        dlg.Clear();
        dlg.AnnotationFont = info.Font;
        for (const std::string& line : info.Comment)
            dlg.Append(line);
        // A comment has no line colour of its own: the dialog's line colour is the colour of its
        // font, in both directions.
        dlg.LineColor = info.Font.Color;
        dlg.LineWidth = info.Width;
        dlg.LineStyle = info.Style;
        if (dlg.Execute()) {
            info.Comment.clear();
            for (int i = 0; i < dlg.Count(); ++i)
                info.Comment.push_back(dlg.getLine(i));
            info.Font = dlg.AnnotationFont;
            info.Font.Color = dlg.LineColor;
            info.Width = dlg.LineWidth;
            info.Style = dlg.LineStyle;
            Annotation1.setCommentInfo(index, std::move(info));
        }
        break;
    }
    case ats_Arrow: {
        TArrowInfo info = Annotation1.getArrowInfo(index);
        int comment = info.Associated;
        int location = info.AssociatedPosition;
        if (ExecuteArrowDialog(info.Width, info.Style, info.Color, comment, location)) {
            // The dialog may still return a comment index for an arrow that was untied, so
            // fAttached decides.
            info.Associated = fAttached ? comment : -1;
            info.AssociatedPosition = location;
            Annotation1.setArrowInfo(index, std::move(info));
        }
        break;
    }
    case ats_Highlight: {
        THighlightInfo info = Annotation1.getHighlightInfo(index);
        if (ExecuteHighlightDialog(info.Width, info.Style, info.Color, at_None))
            Annotation1.setHighlightInfo(index, std::move(info));
        break;
    }
    default:
        break;
    }
    // Select mode ends here after a cancelled dialog too.
    EndAnnotation();
}

void TdlgAdvDwgMgr_OS::actDeleteObjectExecute()
{
    if (Annotation1.Selected != ats_None)
        Annotation1.DeleteSelected();
    EndAnnotation();
}

void TdlgAdvDwgMgr_OS::actMoveObjectExecute()
{
    if (!fSelectedViewer)
        return;
    fMoving = true;
    // The index is kept for FinishMove. Annotation1.Selected has to stay unchanged until then,
    // because it tells which sort of object is moved.
    fMoveIndex = Annotation1.SelectedIndex;
    if (Annotation1.Selected == ats_Comment) {
        DrawList->SetCursor(-1, -1);
        const TCommentInfo& info = Annotation1.getCommentInfo(fMoveIndex);
        const TPoint at = DrawingToScreen(info.X, info.Y);
        // The frame as last drawn, placed at the comment's screen point.
        fCommentCursor = {at.X, at.Y, at.X + info.Box.Width(), at.Y + info.Box.Height()};
        fAnnotationType = at_Comment;
    } else if (Annotation1.Selected == ats_Arrow) {
        const TArrowInfo& info = Annotation1.getArrowInfo(fMoveIndex);
        const int n = static_cast<int>(info.PointList.size());
        const int k = Annotation1.SelectedPoint;
        fMovePoint = k;
        const auto at = [&info](int i) { return info.PointList[static_cast<size_t>(i)]; };
        // An end point has one neighbour, an inner point two. In an arrow of 4 points, point 0
        // hangs on point 1, point 3 on point 2, and point 1 on points 0 and 2. The minimum keeps
        // an arrow of one point within its list.
        if (k == 0) {
            fMoveNeighbours = 1;
            fMoveAnchor1 = fMoveAnchor2 = at(std::min(1, n - 1));
        } else if (k == n - 1) {
            fMoveNeighbours = 1;
            fMoveAnchor1 = fMoveAnchor2 = at(k - 1);
        } else {
            fMoveNeighbours = 2;
            fMoveAnchor1 = at(k - 1);
            fMoveAnchor2 = at(k + 1);
        }
        fAnnotationType = at_Arrow;
    } else {
        // Highlights and an empty selection have nothing to move: the flag is taken back and
        // select mode goes on.
        fMoving = false;
        return;
    }
    DrawList->SetShowPoints(false);
    SetTakeoffCursorMode(crTarnTakeoff1);
    BeginAnnotation();
}

} // namespace tarn
