#pragma once
// The picture a navigator shows: bounds in drawing units and drawing of a part of it.
// Graphics are shared (std::shared_ptr) by every window showing the same drawing.

#include "platform/cad/CadGeometry.h"

class QPainter;
class QRectF;

namespace tarn {

class TGraphic {
public:
    virtual ~TGraphic() = default;
    // Bounds with margins, Top the larger Y.
    virtual TFRect Extents() const = 0;
    double AbsWidth() const { return Extents().BottomRight.X - Extents().TopLeft.X; }
    double AbsHeight() const { return Extents().TopLeft.Y - Extents().BottomRight.Y; }
    // Draws the part `source` (drawing units) of the picture into `dest` (painter units).
    virtual void DrawRect(QPainter& painter, const TFRect& source, const QRectF& dest) = 0;
};

} // namespace tarn
