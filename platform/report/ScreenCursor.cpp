/*
 * Passes cursor changes to one process-wide hook, replaced as a whole by the setter and skipped
 * while empty.
 */
#include "platform/report/ScreenCursor.h"

namespace tarn {

namespace {
TScreenCursorHook& Hook()
{
    static TScreenCursorHook hook;
    return hook;
}
} // namespace

void SetScreenCursorHook(TScreenCursorHook hook)
{
    Hook() = std::move(hook);
}

void SetScreenCursor(TScreenCursor cursor)
{
    if (Hook())
        Hook()(cursor);
}

} // namespace tarn
