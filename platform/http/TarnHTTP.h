#pragma once
// TTarnHTTPGet: one plain HTTP request with Basic credentials, blocking the calling thread
// until the transfer has ended: a POST of a form body whose reply is collected as text, or a
// GET that stores a file.
//
// `Server` is a host name, optionally with ":port" (port 80 otherwise). Proxies come from the
// environment (http_proxy, no_proxy), except that loopback addresses are never proxied. A
// server that does not accept the connection within ConnectTimeoutSeconds, or a transfer that
// stalls for StallTimeoutSeconds, ends with an error instead of blocking for ever.
//
// Failures come back as numbers in the style of the Windows internet functions, all of them
// 20 or more (callers read numbers below 20 as server replies):
//   12007 the host name was not resolved, 12029 the connection failed, 12002 timeout,
//   12030 the body ended before the announced length, 12000 + n any other transfer error n;
//   a POST answered with HTTP status s other than 200 gives 12000 + s.
// The user name and password go only into the request's Authorization header; they are never
// part of an error text or of any output.

#include "platform/core/Exception.h"

#include <cstdint>
#include <functional>
#include <string>

namespace tarn {

class TTarnHTTPGet;

// The local file of a download cannot be created or written.
class EInOutError : public Exception {
public:
    using Exception::Exception;
};

// (BlockCount, var Cancel, Sender): BlockCount counts the 1024-byte blocks stored so far.
using TGetFileStatus = std::function<void(int blockCount, bool& cancel, TTarnHTTPGet* sender)>;

enum : uint32_t {
    HttpErrorTimeout = 12002,
    HttpErrorNameNotResolved = 12007,
    HttpErrorCannotConnect = 12029,
    HttpErrorIncompleteBody = 12030,
    HttpErrorBase = 12000,
};

// What GetInetFile answers when the status handler cancelled.
constexpr int HttpDownloadCancelled = 3;

class TTarnHTTPGet {
public:
    TTarnHTTPGet();
    ~TTarnHTTPGet();
    TTarnHTTPGet(const TTarnHTTPGet&) = delete;
    TTarnHTTPGet& operator=(const TTarnHTTPGet&) = delete;

    std::string Server;
    // Path of the request ("/registrations/update_inquiry.php"); blanks and other bytes a URL
    // cannot carry are percent-encoded on the way.
    std::string Action;
    // Body of a POST, sent as it is.
    std::string Data;
    // Additional request headers of a POST, lines separated by CR LF.
    std::string Header;
    std::string Agent;
    std::string UserName;
    std::string Password;
    // Kept for the owner; the requests do not test it.
    bool Enabled = true;
    TGetFileStatus OnGetFileStatus;

    long ConnectTimeoutSeconds = 30;
    long StallTimeoutSeconds = 60;

    // The reply body of the last POST, byte for byte, whatever its status.
    const std::string& PostResult() const { return fPostResult; }
    // The result of the last POST.
    uint32_t Error() const { return fError; }

    // 0 when a reply with status 200 arrived, else the error number.
    uint32_t Post();
    // GETs FileURL (a path on Server) into FileName in 1024-byte blocks, raising
    // OnGetFileStatus after each. Answers 0 when the whole body was stored, 3 when the handler
    // cancelled (the blocks so far stay in the file), the HTTP status when it is not 200 (no
    // file is written then), else the error number. Raises EInOutError when the file cannot
    // be created or written.
    int GetInetFile(const std::string& fileURL, const std::string& fileName);

    // "HTTP Error " + the number + ".".
    static std::string getErrorString(uint32_t error);

private:
    std::string fPostResult;
    uint32_t fError = 0;
};

} // namespace tarn
