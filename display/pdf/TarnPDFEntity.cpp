/*
 * Joins path pieces into one entity's path and builds the lookup from entity number to layer and
 * position, which has to be rebuilt when a page's layers change.
 */
#include "display/pdf/TarnPDFEntity.h"

#include <cmath>

namespace tarn {

namespace {

double EntityPointDistance(const TTarnRealPoint& a, const TTarnRealPoint& b)
{
    return std::hypot(a.X - b.X, a.Y - b.Y);
}

} // namespace

TTarnPDFEntity::TTarnPDFEntity(TTarnPDFEntityType type, int layer, int number, double lineWidth,
                               TColor fillColor, const std::string& fillColorSpace,
                               TColor strokeColor, const std::string& strokeColorSpace)
    : FLineWidth(lineWidth), FLayer(layer), FEntityNumber(number), FSelectedPoint(-1),
      FEntityType(type), FFillColor(fillColor), FFillColorSpace(fillColorSpace),
      FStrokeColorSpace(strokeColorSpace), FStrokeColor(strokeColor)
{
}

void TTarnPDFEntity::CopyEntity(const TTarnPDFEntity& Value)
{
    if (this != &Value)
        *this = Value;
}

void TTarnPDFEntity::AddPath(const TTarnObjPointArray& newPath)
{
    if (newPath.empty())
        return;
    if (fPath.empty()) {
        fPath = newPath;
        return;
    }
    // The new piece goes where the gap is smaller; a tie puts it in front. For a path from (0,0)
    // to (10,0) and a piece from (10,0) to (10,5), d1 is 0 and d2 about 11.2, so it is appended.
    double d1 = EntityPointDistance(fPath.back().Point, newPath.front().Point);
    double d2 = EntityPointDistance(fPath.front().Point, newPath.back().Point);
    if (d1 < d2) {
        size_t first = fPath.size();
        fPath.insert(fPath.end(), newPath.begin(), newPath.end());
        for (size_t i = first; i < fPath.size(); ++i)
            if (fPath[i].PointType == ept_Move)
                fPath[i].PointType = ept_Line;
    } else {
        // The old path now follows the new piece, so its moves become lines to keep the joined
        // path unbroken.
        for (auto& p : fPath)
            if (p.PointType == ept_Move)
                p.PointType = ept_Line;
        fPath.insert(fPath.begin(), newPath.begin(), newPath.end());
    }
}

void TParsedPage::IndexEntities()
{
    size_t total = 0;
    for (const auto& layer : Layers)
        total += layer.size();
    // Numbers outside 0 to total - 1 get no entry, and a repeated number keeps its last location.
    // Three entities numbered 0, 1 and 5 leave slot 2 at -1, -1.
    ByNumber.assign(total, TEntityLocation{-1, -1});
    for (size_t l = 0; l < Layers.size(); ++l) {
        for (size_t i = 0; i < Layers[l].size(); ++i) {
            int n = Layers[l][i].FEntityNumber;
            if (n >= 0 && static_cast<size_t>(n) < total)
                ByNumber[n] = {static_cast<int>(l), static_cast<int>(i)};
        }
    }
}

} // namespace tarn
