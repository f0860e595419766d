#pragma once
// Steps a host test runs inside the takeoff window while a request shows it.

#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostSession.h"

#include <QAction>
#include <QCoreApplication>

namespace tarn::testing_support {

// Deskew, its question answered, and the points `first` and `second` clicked. The window ends
// the point input with what it posts to itself, handled here, so that the drawing is turned
// when the step ends.
inline void DeskewByTwoPoints(TfrmAdvOSTakeoffMulti& window, const TTarnRealPoint& first,
                              const TTarnRealPoint& second)
{
    THostSession::QueueAnswer(1, "Align Drawing", "");
    window.Action("actDeskew")->trigger();
    for (const TTarnRealPoint& point : {first, second})
        window.ClickAt(point);
    QCoreApplication::sendPostedEvents(&window, 0);
}

} // namespace tarn::testing_support
