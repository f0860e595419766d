#pragma once
// Steps a host test runs inside the takeoff window while a request shows it.

#include "platform/shell/ScriptedAnswers.h"
#include "takeoff/dlgAdvRotate.h"
#include "takeoff/fAdvOSTakeoffMulti.h"
#include "tools/host/HostSession.h"
#include "ui/TarnAdvFloatEdit.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>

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

// "Other...", its rotation dialog given `degrees` and OK.
inline void TurnByDegrees(TfrmAdvOSTakeoffMulti& window, const char* degrees)
{
    TScriptedAnswers::Instance().Push({"Rotation", [degrees](QDialog& d) {
                                           dynamic_cast<TdlgAdvRotate&>(d).edRotation->setText(
                                               degrees);
                                           return static_cast<int>(mrOk);
                                       }});
    window.Action("actRotOther")->trigger();
}

} // namespace tarn::testing_support
