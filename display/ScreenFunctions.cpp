/*
 * Maps points into a control's own coordinates and enlarges image lists for a higher screen
 * resolution. ResampleImagesForDpi settles the target resolution, reports the sizes through a
 * replaceable handler and then rebuilds the list in place from a copy. The handler is one static
 * shared by the whole program, so replacing it affects later calls from anywhere.
 */
#include "display/ScreenFunctions.h"

#include "Components/oem/TarnNumbers.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QPainter>
#include <QScreen>
#include <QWidget>

namespace tarn {

namespace {
TInfoMessageHandler& InfoHandler()
{
    static TInfoMessageHandler handler = [](const std::string& text) {
        QMessageBox::information(nullptr, QString(), QString::fromStdString(text));
    };
    return handler;
}

int PrimaryScreenDpi()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 96;
}
} // namespace

bool PointToControl(const QWidget* control, TPoint& p)
{
    const QRect g = control->geometry();
    // Bounds rectangle with exclusive right and bottom, both edges accepted.
    const int right = g.x() + g.width();
    const int bottom = g.y() + g.height();
    // A control at x 10 with width 100 accepts X from 10 to 110, which becomes 0 to 100; a
    // rejected p is left unchanged.
    if (p.X < g.x() || p.X > right || p.Y < g.y() || p.Y > bottom)
        return false;
    p.X -= g.x();
    p.Y -= g.y();
    return true;
}

void SetResampleInfoHandler(TInfoMessageHandler handler)
{
    InfoHandler() = std::move(handler);
}

void ResampleImagesForDpi(TImageList& list, int fromDpi, int toDpi, bool showInfo)
{
    if (toDpi == -1)
        toDpi = PrimaryScreenDpi();
    // An empty handler silences the report, and the text goes out even when no resampling follows.
    if (showInfo && InfoHandler())
        InfoHandler()("Input ImageSize: " + std::to_string(list.Height()) + " X " +
                      std::to_string(list.Width()) + "\nInputDPI: " + std::to_string(fromDpi) +
                      "\nOutputDPI: " + std::to_string(toDpi));
    if (fromDpi == toDpi || fromDpi <= 0)
        return;
    const int newHeight = MulDiv(list.Height(), toDpi, fromDpi);
    if (newHeight <= list.Height())
        return;
    const int newWidth = MulDiv(list.Width(), toDpi, fromDpi);
    const TImageList copy = list;
    // Pixels the image does not cover keep this colour, and AddMasked gets clOlive as the mask, so
    // the two must stay the same colour.
    const QColor olive(128, 128, 0);
    // From 96 to 120 the ratio is 1.25 and images are stretched; from 96 to 115 it is about 1.198
    // and they are centred.
    const bool stretch = static_cast<double>(toDpi) / fromDpi > 1.2;
    list.SetSize(newWidth, newHeight);
    list.BkColor = clOlive;
    for (int i = 0; i < copy.Count(); ++i) {
        QImage target(newWidth, newHeight, QImage::Format_RGB32);
        target.fill(olive);
        {
            // The enclosing block ends the painter before target is handed to AddMasked.
            QPainter p(&target);
            const QImage& src = copy.Image(i);
            if (stretch) {
                p.drawImage(QRect(0, 0, newWidth - 1, newHeight - 1), src);
            } else {
                p.drawImage(QPoint((newWidth - src.width()) / 2, (newHeight - src.height()) / 2),
                            src);
            }
        }
        list.AddMasked(target, clOlive);
    }
}

} // namespace tarn
