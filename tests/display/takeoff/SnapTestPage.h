#pragma once
// Generated pages of PDF entities for the snap tests and the benchmark, stored as the page
// parser stores them (entities by layer, numbered in emission order across layers).

#include "display/pdf/TarnPDFEntity.h"

#include <cmath>
#include <random>

namespace tarn::test {

struct TSnapPageSpec {
    unsigned Seed = 1;
    int Entities = 500;
    int Layers = 3;      // layers 1..Layers receive entities
    double Width = 1000; // drawing extent
    double Height = 800;
    // Coordinates are multiples of this step, so that points coincide and distances tie.
    double Step = 1;
    // Mix every kind, Bézier pieces, negative numbers and points that are not finite.
    bool Mixed = true;
};

inline TParsedPage MakeSnapTestPage(const TSnapPageSpec& spec)
{
    std::mt19937 rng(spec.Seed);
    std::uniform_int_distribution<int> layerOf(1, spec.Layers);
    std::uniform_int_distribution<int> xs(0, static_cast<int>(spec.Width / spec.Step));
    std::uniform_int_distribution<int> ys(0, static_cast<int>(spec.Height / spec.Step));
    std::uniform_int_distribution<int> kindOf(0, 9), lengthOf(1, 6), percent(0, 99);
    const auto point = [&](TTarnEntityPointType type) {
        return TTarnEntityPoint{{xs(rng) * spec.Step, ys(rng) * spec.Step}, type};
    };
    TParsedPage page;
    page.Layers.resize(static_cast<size_t>(spec.Layers) + 1);
    for (int n = 0; n < spec.Entities; ++n) {
        TTarnPDFEntity e;
        e.FLayer = layerOf(rng);
        e.FEntityNumber = n;
        e.FSelectedPoint = -1;
        if (!spec.Mixed) {
            e.FEntityType = pde_PolyLine;
            e.fPath = {point(ept_Move), point(ept_Line)};
        } else {
            static constexpr TTarnPDFEntityType kinds[] = {
                pde_Point,   pde_Line, pde_PolyLine, pde_PolyLine, pde_Polygon,
                pde_Polygon, pde_Text, pde_ClipPath, pde_Image,    pde_Unknown};
            e.FEntityType = kinds[kindOf(rng)];
            e.fPath.push_back(point(ept_Move));
            for (int k = lengthOf(rng); k > 1; --k) {
                if (percent(rng) < 20) {
                    e.fPath.push_back(point(ept_Curve2));
                    e.fPath.push_back(point(ept_Curve3));
                    e.fPath.push_back(point(ept_Curve4));
                } else {
                    e.fPath.push_back(point(ept_Line));
                }
            }
            if (percent(rng) < 3)
                e.FEntityNumber = -1;
            if (percent(rng) < 2)
                e.fPath.push_back({{NAN, 5}, ept_Line});
        }
        page.Layers[static_cast<size_t>(e.FLayer)].push_back(std::move(e));
    }
    page.IndexEntities();
    return page;
}

} // namespace tarn::test
