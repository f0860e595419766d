#include "platform/cad/CadRenderer.h"
#include "platform/cad/CadScene.h"
#include "platform/cad/DxfReader.h"
#include "tests/platform/cad/DxfTestFile.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <vector>

namespace tarn {
namespace {

using test::TDxfTestFile;

// Lines are gathered and drawn in batches: Finish draws what is gathered and gives the painter
// back as it was. A renderer that ends without Finish (a drawing that failed on its way) draws
// nothing more; it only gives the painter back.
TEST(CadRenderer, FinishDrawsWhatIsGatheredAndARendererEndingWithoutItDrawsNothing)
{
    TDxfTestFile f;
    f.Begin("TABLES").G(0, "TABLE").G(2, "LAYER");
    f.Layer("R", 1);
    f.G(0, "ENDTAB").End();
    f.Begin("ENTITIES");
    f.Line("R", 10, 50, 90, 50);
    f.End().Eof();
    TsgDXFConverter db;
    ReadDxfData(f.Ascii(), "t.dxf", db);
    const std::vector<TCadSource> sources = LayoutSources(db, db.ModelLayout(), FMatIdentity());
    ASSERT_FALSE(sources.empty());
    for (const bool finish : {false, true}) {
        QImage out(200, 200, QImage::Format_RGB32);
        out.fill(Qt::white);
        QPainter painter(&out);
        painter.setPen(QColor(0, 128, 0));
        {
            // Drawing (x, y) is pixel (2x, 200 - 2y): the line runs along row 100.
            TCadRenderer renderer(painter, TCadRenderSettings{}, 2, 2, 0, 200,
                                  QRectF(0, 0, 200, 200));
            for (const TCadSource& s : sources)
                renderer.DrawSource(s);
            if (finish)
                renderer.Finish();
        }
        EXPECT_EQ(painter.pen().color(), QColor(0, 128, 0)) << finish;
        painter.end();
        EXPECT_EQ(out.pixel(100, 100) & 0xFFFFFF, finish ? 0xFF0000u : 0xFFFFFFu) << finish;
        EXPECT_EQ(out.pixel(100, 96) & 0xFFFFFF, 0xFFFFFFu) << finish;
    }
}

} // namespace
} // namespace tarn
