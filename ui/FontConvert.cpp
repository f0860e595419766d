/*
 * Translates fonts between Qt and the two font records, carrying family, size and the bold,
 * italic, underline and strike-out marks.
 */
#include "ui/FontConvert.h"

#include "Components/oem/TarnNumbers.h"

#include <QFontInfo>

namespace tarn {

namespace {

// The em height of the font in pixels at 96 pixels per inch.
int EmPixels(const QFont& font)
{
    // Qt reports -1 here for a font sized in points.
    if (font.pixelSize() > 0)
        return font.pixelSize();
    // At 96 pixels per inch, 12 points become 16 pixels and 10 points become 13.
    return static_cast<int>(Round(font.pointSizeF() * 96 / 72));
}

} // namespace

QFont ToQFont(const TarnFont& font)
{
    QFont q(QString::fromStdString(font.Name));
    // Qt rejects point sizes of 0 or less, so 1 is the floor.
    q.setPointSize(std::max(1, font.Size()));
    q.setBold(font.Has(fsBold));
    q.setItalic(font.Has(fsItalic));
    q.setUnderline(font.Has(fsUnderline));
    q.setStrikeOut(font.Has(fsStrikeOut));
    return q;
}

QFont ToDialogQFont(const TarnFont& font)
{
    QFont q = ToQFont(font);
    // QFontInfo describes the face Qt really matched, not the one asked for.
    q.setStyleName(QFontInfo(q).styleName());
    return q;
}

TarnFont FromQFont(const QFont& font, TColor color)
{
    TarnFont f;
    f.Name = font.family().toStdString();
    f.Color = color;
    // A negative Height means the em height in pixels, so a 16 pixel font is stored as -16.
    if (font.pixelSize() > 0)
        f.Height = -font.pixelSize();
    else
        f.SetSize(static_cast<int>(Round(font.pointSizeF())));
    f.Style = 0;
    if (font.bold())
        f.Include(fsBold);
    if (font.italic())
        f.Include(fsItalic);
    if (font.underline())
        f.Include(fsUnderline);
    if (font.strikeOut())
        f.Include(fsStrikeOut);
    return f;
}

TCanvasFont ToCanvasFont(const QFont& font)
{
    TCanvasFont f;
    f.Name = font.family().toStdString();
    f.Height = -EmPixels(font);
    f.Bold = font.bold();
    f.Italic = font.italic();
    f.Underline = font.underline();
    f.StrikeOut = font.strikeOut();
    return f;
}

} // namespace tarn
