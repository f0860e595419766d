// The CAD readers under fuzzing: a drawing read from memory is shown the way the navigator
// shows it, layout by layout.

#include "fuzz/FuzzSupport.h"
#include "fuzz/FuzzTargets.h"
#include "platform/cad/CadView.h"
#include "platform/cad/DxfReader.h"
#include "platform/cad/HpglReader.h"
#include "platform/cad/TsgCADImage.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <memory>

namespace tarn::fuzz {
namespace {

// A small window: drawing cost follows the entities, not the pixels.
constexpr int kWindowPixels = 160;
// The navigator's snap aperture.
constexpr double kSnapPixels = 48;
// Layouts shown of one drawing; each more costs as much as the first.
constexpr int kMaxLayouts = 4;

// Every layout fitted into the window: extents, a drawing, object snaps at the window's
// middle and near its top left corner, as a pick there would ask for, and the entities
// counted by layer.
void ShowLayouts(std::unique_ptr<TsgDXFConverter> db)
{
    EnsureQtApplication();
    TsgCADImage image(std::move(db));
    const int layouts = std::min(image.LayoutsCount(), kMaxLayouts);
    for (int i = 0; i < layouts; ++i) {
        image.SetCurrentLayout(image.Layouts(i));
        TCadView view;
        view.SetClientSize(kWindowPixels, kWindowPixels);
        view.SetExtents(image.Extents());
        view.Fit();

        QImage window(kWindowPixels, kWindowPixels, QImage::Format_RGB32);
        window.fill(Qt::white);
        {
            QPainter painter(&window);
            image.Draw(painter, view.PictureRect2D(), QRectF(0, 0, kWindowPixels, kWindowPixels));
        }

        const double radius = view.Scale() > 0 ? kSnapPixels / view.Scale() : 0;
        const TFPoint middle = view.ScreenToDrawing(kWindowPixels / 2.0, kWindowPixels / 2.0);
        const TFPoint corner = view.ScreenToDrawing(kWindowPixels / 8.0, kWindowPixels / 8.0);
        image.Snap(middle, radius, EntitySnapMask);
        image.Snap(corner, radius, EntitySnapMask, &middle);

        // The layer list counts the entities of every layer through every block placement.
        TsgDXFConverter& db = image.Converter();
        db.AutoInsert = true;
        size_t entities = 0;
        db.Iterate(image.CurrentLayout(), TsgCADIterate{},
                   [&entities](TsgDXFEntity&, const TsgCADIterate&) { ++entities; });
        db.AutoInsert = false;
    }
}

} // namespace

void ReadDxf(std::string_view input)
{
    Refusable([&] {
        auto db = std::make_unique<TsgDXFConverter>();
        ReadDxfData(input, "fuzz.dxf", *db);
        ShowLayouts(std::move(db));
    });
}

void ReadHpgl(std::string_view input)
{
    Refusable([&] {
        auto db = std::make_unique<TsgDXFConverter>();
        ReadHpglData(input, "fuzz.plt", *db);
        ShowLayouts(std::move(db));
    });
}

} // namespace tarn::fuzz
