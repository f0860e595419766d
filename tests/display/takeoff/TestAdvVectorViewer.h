#pragma once
// The takeoff raster/PDF viewer for tests: the pan-in-progress flag can be read, the pan-zoom
// timer's settling run at once and the pan window opened.

#include "display/takeoff/TarnAdvLPan.h"
#include "display/takeoff/TarnAdvVectorViewer.h"

#include <QCoreApplication>
#include <QTest>

namespace tarn::test {

class TestAdvVectorViewer : public TTarnAdvVectorViewer {
public:
    using TTarnAdvVectorViewer::TTarnAdvVectorViewer;
    bool PanInProgress() const { return fPanInProgress; }
    // What the pan-zoom timer does 250 ms after painting settled.
    void Settle() { PanZoomTimer().Elapse(); }
    // Opens the pan window as a person does: its form once it is on the screen and the events
    // of its showing have run; null when it did not come on the screen.
    TfrmAdvLPan* OpenPanWindow()
    {
        SetPanWindowVisible(true);
        TfrmAdvLPan* form = PanWindow()->PanForm();
        if (form == nullptr || !QTest::qWaitForWindowExposed(form))
            return nullptr;
        QCoreApplication::processEvents();
        return form;
    }
};

} // namespace tarn::test
