#pragma once
// What the takeoff engine needs of the takeoff style set: selecting a style by its index and
// reading the selected style's look. The style set of the user interface implements it; the
// engine holds it without owning it and is told when it is destroyed.

#include "model/TarnBaseConst.h"
#include "platform/core/Color.h"
#include "platform/core/PenStyle.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace tarn {

class TTarnCustomStyleSet {
public:
    // Tells every holder that the set is gone.
    virtual ~TTarnCustomStyleSet();
    TTarnCustomStyleSet(const TTarnCustomStyleSet&) = delete;
    TTarnCustomStyleSet& operator=(const TTarnCustomStyleSet&) = delete;

    virtual int StyleIndex() const = 0;
    // Selects the style whose index equals value, or the default style when none has it; a
    // negative value selects nothing.
    virtual void SetStyleIndex(int value) = 0;
    // The highest style index of the list.
    virtual int MaxIndex() const = 0;
    // The selected style's look. The name's first two characters are not shown in legends.
    virtual std::string StyleName() const = 0;
    virtual TColor LineColor() const = 0;
    virtual TPenStyle LineStyle() const = 0;
    virtual int LineWidth() const = 0;
    virtual TVeskPointStyle PointStyle() const = 0;
    virtual int FillStyle() const = 0;
    virtual std::string PointText() const = 0;

    // onDestroyed runs when the set is destroyed, unless the holder was removed first.
    void FreeNotification(const void* holder, std::function<void()> onDestroyed);
    void RemoveFreeNotification(const void* holder);

protected:
    TTarnCustomStyleSet() = default;

private:
    std::vector<std::pair<const void*, std::function<void()>>> fHolders;
};

} // namespace tarn
