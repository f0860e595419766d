#pragma once
// Object snap: the point of a drawn entity nearest to a position, by kind of point.

#include "platform/cad/CadGeometry.h"

#include <cstdint>
#include <initializer_list>

namespace tarn {

class TsgDXFEntity;

enum TObjectSnapState : uint8_t {
    osInsert,
    osEndPt,
    osCenter,
    osNode,
    osMiddle,
    osNormal,
    osNearest,
    osIntersection,
    osParallel,
    osDisabled
};

// A set of TObjectSnapState. Parallel snapping follows a direction while a line is being
// drawn; a single pick has none, so a mask may hold osParallel but no point is found by it.
class TObjectSnapMask {
public:
    constexpr TObjectSnapMask() = default;
    constexpr TObjectSnapMask(std::initializer_list<TObjectSnapState> states)
    {
        for (auto s : states)
            bits_ |= Bit(s);
    }
    constexpr bool Contains(TObjectSnapState s) const { return (bits_ & Bit(s)) != 0; }
    constexpr bool Empty() const { return bits_ == 0; }
    // No snapping: empty or holding osDisabled.
    constexpr bool Disabled() const { return Empty() || Contains(osDisabled); }
    friend constexpr bool operator==(TObjectSnapMask, TObjectSnapMask) = default;

private:
    static constexpr uint16_t Bit(TObjectSnapState s) { return static_cast<uint16_t>(1u << s); }
    uint16_t bits_ = 0;
};

// The entity mask of entity snapping and selection.
inline constexpr TObjectSnapMask EntitySnapMask{
    osInsert, osEndPt, osCenter, osNode, osMiddle, osNormal, osNearest, osIntersection, osParallel};

// A snapped point: the entity, the transform from its block to drawing coordinates, the
// kind of point (Flag, a TObjectSnapState) and the point with the entity's elevation.
struct TFClosestPoint {
    TsgDXFEntity* Entity = nullptr;
    TFMatrix Matrix;
    int Flag = osDisabled;
    double X = 0;
    double Y = 0;
    double Z = 0;
};

} // namespace tarn
