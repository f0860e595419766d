#include "model/AdvDrawListN.h"

namespace tarn {

void TTarnAdvDrawListN::TestPoint(double X, double Y)
{
    SetSelectRad(SelectRadius);
    TTarnAdvDrawListOS::TestPoint(X, Y);
}

} // namespace tarn
