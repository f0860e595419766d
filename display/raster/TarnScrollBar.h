#pragma once
// A scroll bar with the class library's model: Min, Max and PageSize (positions run from Min to
// Max - PageSize + 1), small and large changes, and one scroll event per user action carrying
// a scroll code and the position the bar is about to take. The handler runs first and may
// change that position; the bar takes it afterwards. Every mouse action on the bar ends with
// scEndScroll.

#include "display/raster/RasterViewGeometry.h"
#include "platform/core/Object.h"

#include <QScrollBar>
#include <cstdint>
#include <functional>

namespace tarn {

enum TScrollCode : uint8_t {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};

using TScrollEvent = std::function<void(TScrollCode ScrollCode, int& ScrollPos, TObject* Sender)>;

class TTarnScrollBar : public QScrollBar, public TObject {
    Q_OBJECT
public:
    explicit TTarnScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

    TScrollEvent OnScroll;

    int Min() const { return fMin; }
    int Max() const { return fMax; }
    int PageSize() const { return fPageSize; }
    int Position() const { return value(); }
    int SmallChange() const { return fSmallChange; }
    int LargeChange() const { return fLargeChange; }
    int Tag() const { return fTag; }
    // Sets every value at once, without a scroll event.
    void SetParams(const TViewScrollBar& params);
    // Sets the position, without a scroll event.
    void SetPosition(int Value);

    // Runs one scroll action as the user's mouse would: the handler, then the new position.
    void DoScroll(TScrollCode code, int scrollPos);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void ActionTriggered(int action);
    void ApplyRange();
    int Clamp(int pos) const;

    int fMin = 0;
    int fMax = 0;
    int fPageSize = 2;
    int fSmallChange = 1;
    int fLargeChange = 2;
    int fTag = 0;
    bool fInAction = false;
};

} // namespace tarn
