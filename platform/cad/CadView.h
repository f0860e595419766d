#pragma once
// The view of a navigator, without widgets: where the picture (the graphic's extents) lies
// on the client area and at what scale. Screen values are client pixels (Y down); drawing
// values are rotated drawing coordinates (Y up). The extents' top left corner (Left, Top)
// maps to the picture rectangle's (Left, Top).

#include "platform/cad/CadGeometry.h"

namespace tarn {

class TCadView {
public:
    // Bounds of the picture's larger side, in screen pixels: zooms beyond them are refused.
    static constexpr double MinPictureSize = 2;
    static constexpr double MaxPictureSize = 1e9;

    void SetClientSize(int width, int height);
    int ClientWidth() const { return width_; }
    int ClientHeight() const { return height_; }

    // The graphic's extents; the scale stays, the picture keeps its top left corner.
    void SetExtents(const TFRect& extents);
    const TFRect& Extents() const { return extents_; }
    double AbsWidth() const { return extents_.BottomRight.X - extents_.TopLeft.X; }
    double AbsHeight() const { return extents_.TopLeft.Y - extents_.BottomRight.Y; }
    bool HasPicture() const { return AbsWidth() > 0 && AbsHeight() > 0; }

    // Screen pixels per drawing unit.
    double Scale() const { return scale_; }
    const TF2DRect& PictureRect2D() const { return picture_; }
    void SetPictureRect2D(const TF2DRect& rect);
    // The picture rectangle rounded to whole pixels and held inside the integer range.
    TRect PictureRect() const;

    // The whole picture, as large as fits, centred.
    void Fit();
    // Zooms by factor (or to the scale `factor` when absolute) keeping the drawing point
    // under the screen position where it is. False, and nothing changes, for a factor that
    // is not positive or a result outside the picture size bounds.
    bool AlterScale(double factor, bool absolute, double screenX, double screenY);
    // Moves the picture by screen pixels.
    void Move(double dx, double dy);
    // Shows a drawing rectangle as large as fits, centred; false for an empty rectangle.
    bool ShowRect(const TFRect& drawingRect);
    // Shows the drawing point at the client's centre with `height` drawing units filling
    // the client's height.
    bool ShowView(const TFPoint& center, double height);

    TFPoint ScreenToDrawing(double x, double y) const;
    void DrawingToScreen(const TFPoint& p, double& x, double& y) const;

private:
    bool Acceptable(double scale) const;

    int width_ = 0;
    int height_ = 0;
    TFRect extents_;
    double scale_ = 1;
    TF2DRect picture_;
};

} // namespace tarn
