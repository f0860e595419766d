#pragma once
// Exception classes of the dialogs, settings and style sets; each carries the exact message.

#include "Components/oem/OemErrors.h" // EConvertError, shared with the model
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

// A file that cannot be opened for reading ("Cannot open file "x". No such file or directory").
class EFOpenError : public Exception {
public:
    using Exception::Exception;
};

// A file that cannot be created ("Cannot create file "x". Permission denied").
class EFCreateError : public Exception {
public:
    using Exception::Exception;
};

} // namespace tarn
