#pragma once
// A closing step that runs when a scope ends, normally or by an exception:
//
//     fBusy = true;
//     const TScopeExit idle([this]() noexcept { fBusy = false; });
//
// The step runs in a destructor, so it only puts plain state back (a flag, a pointer, a
// cursor, an update count) and cannot fail. Work that can fail (writing files, showing
// windows, building strings) belongs on the normal path as an explicit call.
// Layers with Qt set-and-restore one value with QScopedValueRollback.

#include <concepts>
#include <utility>

namespace tarn {

template <std::invocable F> class TScopeExit {
public:
    explicit TScopeExit(F step) : step_(std::move(step)) {}
    ~TScopeExit() { step_(); }
    TScopeExit(const TScopeExit&) = delete;
    TScopeExit& operator=(const TScopeExit&) = delete;

private:
    F step_;
};

} // namespace tarn
