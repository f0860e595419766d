#pragma once
// The print preview's own takeoff engine: the multi-drawing engine that tells its owner when a
// printed page is being composed, before anything is drawn on it. The preview points its page
// box at the printed view then, so that the takeoff's points land on the printer's page also
// when the drawing itself is not printed (the engine asks for the drawing only when it is).

#include "model/AdvDrawListN.h"

#include <functional>

namespace tarn {

class TPreviewDrawList : public TTarnAdvDrawListN {
public:
    // The page's drawing area in printer pixels, {0, 0, page width, page height - one inch};
    // the handler may narrow it.
    std::function<void(TRect& View)> OnComposePage;

    void getPrintScale(int iPPIX, int iPPIY, double nScale) override
    {
        TTarnAdvDrawListN::getPrintScale(iPPIX, iPPIY, nScale);
        if (!OnComposePage)
            return;
        TRect view{0, 0, PrintPageWidth(), PrintPageHeight() - iPPIY};
        OnComposePage(view);
    }
};

} // namespace tarn
