#pragma once
// The screen cursor while a page prints. Printing runs in layers without windows; the user
// interface installs the hook that shows the cursor. Without a hook nothing happens.

#include <functional>

namespace tarn {

enum class TScreenCursor { Default, HourGlass };

using TScreenCursorHook = std::function<void(TScreenCursor)>;

// Replaces the hook; an empty hook removes it.
void SetScreenCursorHook(TScreenCursorHook hook);
void SetScreenCursor(TScreenCursor cursor);

} // namespace tarn
