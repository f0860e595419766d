#pragma once
// Finds the snap point of the entities around a position: the nearest key point (end,
// middle, centre, node, insertion, intersection, perpendicular foot) within the radius,
// else the nearest point on an entity. Positions are rotated drawing coordinates.

#include "platform/cad/CadScene.h"
#include "platform/cad/CadSnap.h"

#include <optional>
#include <vector>

namespace tarn {

class TCadSnapper {
public:
    TCadSnapper(const TFPoint& point, double radius, TObjectSnapMask mask, const TFPoint* from);
    void Walk(const TCadSource& source);
    std::optional<TFClosestPoint> Result();

private:
    struct TSegment {
        TFPoint A, B;
        TsgDXFEntity* Entity;
        TFMatrix Matrix;
        double Distance; // from the position
    };
    bool Visit(TsgDXFEntity& e, const TsgCADIterate& params);
    void AddGeometry(TsgDXFEntity& owner, const TsgDXFEntity& e, const TFMatrix& m);
    void Key(const TFPoint& world, TObjectSnapState kind, TsgDXFEntity& e, const TFMatrix& m);
    void Path(const std::vector<TFPoint>& world, TsgDXFEntity& e, const TFMatrix& m);
    void Segment(const TFPoint& a, const TFPoint& b, TsgDXFEntity& e, const TFMatrix& m);
    void Consider(std::optional<TFClosestPoint>& best, double& bestDist, const TFPoint& p,
                  TObjectSnapState kind, TsgDXFEntity& e, const TFMatrix& m);

    TFPoint point_;
    double radius_;
    TObjectSnapMask mask_;
    std::optional<TFPoint> from_;
    TCadBox box_;
    const TCadSource* source_ = nullptr;
    std::optional<TFClosestPoint> key_;
    double keyDist_ = 0;
    std::optional<TFClosestPoint> nearest_;
    double nearestDist_ = 0;
    std::vector<TSegment> segments_;
};

} // namespace tarn
