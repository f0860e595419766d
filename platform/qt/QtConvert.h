#pragma once
// Conversions at the Qt boundary: the model keeps TColor and its own point types.

#include "platform/core/Color.h"
#include "platform/core/Geometry.h"

#include <QColor>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QString>
#include <string>

namespace tarn {

// System colours resolve through ColorToRGB; the result is opaque.
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

inline QPoint ToQPoint(const TPoint& p)
{
    return {p.X, p.Y};
}
inline TPoint FromQPoint(const QPoint& p)
{
    return {p.x(), p.y()};
}
inline QPointF ToQPointF(const TTarnRealPoint& p)
{
    return {p.X, p.Y};
}
// TRect's right and bottom are exclusive, QRect's inclusive.
inline QRect ToQRect(const TRect& r)
{
    return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}
inline TRect FromQRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline QString ToQString(const std::string& s)
{
    return QString::fromStdString(s);
}
inline std::string FromQString(const QString& s)
{
    return s.toStdString();
}

} // namespace tarn
