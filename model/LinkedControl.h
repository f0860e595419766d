#pragma once

namespace tarn {

// The control the takeoff engine draws over (the viewer's paint box), as far as the engine
// needs it: its size in control pixels, which bounds the screen mapping and the first extents
// of a new takeoff item. The owner's viewer implements it; the engine does not own it.
class TLinkedControl {
public:
    virtual ~TLinkedControl() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
};

} // namespace tarn
