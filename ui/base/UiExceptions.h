#pragma once
// Exception classes of the dialogs, settings and style sets; each carries the exact message.

#include "platform/core/Exception.h"

namespace tarn {

// A saver used without its file or key, or outside its Saving / Restoring event.
class ePosSaverException : public Exception {
public:
    using Exception::Exception;
};

// A busy window run without its work handler.
class eNoExecuteException : public Exception {
public:
    using Exception::Exception;
};

// A failed registry operation ("Failed to get data for 'Top'").
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

// Misuse of the style-set editor and style list.
class eStyleSetException : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
