#pragma once
// TAdvTrackBar: the styled horizontal track bar of the magnifier and pan windows. OnChange is
// raised for every change of Position, whether the user moved the thumb or the program set it
// (callers that set it guard against their own change).

#include "platform/core/Object.h"

#include <QSlider>

namespace tarn {

class TAdvTrackBar : public QSlider, public TObject {
    Q_OBJECT
public:
    explicit TAdvTrackBar(QWidget* parent = nullptr);

    int Min() const { return minimum(); }
    int Max() const { return maximum(); }
    // A position outside the new range is moved into it.
    void SetRange(int AMin, int AMax) { setRange(AMin, AMax); }
    int Position() const { return value(); }
    // Held inside Min..Max.
    void SetPosition(int Value) { setValue(Value); }
    // Steps between two tick marks.
    int Frequency() const { return tickInterval(); }
    void SetFrequency(int Value) { setTickInterval(Value); }

    TNotifyEvent OnChange;
};

} // namespace tarn
