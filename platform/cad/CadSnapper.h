#pragma once
// Finds the snap point of the entities around a position: the nearest key point (end,
// middle, centre, node, insertion, intersection, perpendicular foot) within the radius,
// else the nearest point on an entity. Positions are rotated drawing coordinates.
// A snap walks only the block placements that reach the snap box and stops at the limits
// drawing stops at (those of WalkSource, and MaxWalkPieces); it keeps a fixed number of
// segments for the crossings, so its memory does not grow with the drawing. A tiny copy of a
// block nested in itself is snapped to as one point (PlacementDotFraction).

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
    // Steps of the walks so far (entities and placements; each walk at most MaxWalkSteps)
    // and segments looked at.
    size_t Steps() const { return steps_; }
    size_t Pieces() const { return pieces_; }
    // Crossings are looked for among this many segments passing nearest the position.
    static constexpr size_t MaxIntersectionSegments = 64;
    // A placement of a block inside that same block, whose box (rotated drawing coordinates)
    // is at most this part of the radius wide and high, is snapped to as the middle of its
    // box, a nearest point, and not walked: its points lie closer together than a snap can
    // tell apart, as drawing shows a copy smaller than a pixel as a dot. A block nesting two
    // ever smaller copies of itself would otherwise be walked up to the limits.
    static constexpr double PlacementDotFraction = 1.0 / 1024;

private:
    struct TSegment {
        TFPoint A, B;
        TsgDXFEntity* Entity;
        TFMatrix Matrix;
        double Distance; // from the position
    };
    bool Visit(TsgDXFEntity& e, const TsgCADIterate& params, const TCadBox& box);
    void AddGeometry(TsgDXFEntity& owner, const TsgDXFEntity& e, const TFMatrix& m);
    void Key(const TFPoint& world, TObjectSnapState kind, TsgDXFEntity& e, const TFMatrix& m);
    void Path(const std::vector<TFPoint>& world, TsgDXFEntity& e, const TFMatrix& m);
    void Segment(const TFPoint& a, const TFPoint& b, TsgDXFEntity& e, const TFMatrix& m);
    void KeepForCrossings(const TSegment& s);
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
    // The segments nearest the position, as a heap with the farthest on top.
    std::vector<TSegment> segments_;
    size_t steps_ = 0;
    size_t pieces_ = 0;
};

} // namespace tarn
