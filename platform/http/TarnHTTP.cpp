#include "platform/http/TarnHTTP.h"

#include <curl/curl.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <string_view>

namespace tarn {

namespace {

constexpr size_t kBlockSize = 1024;
// Loopback is never proxied, whatever the environment names as proxy.
constexpr const char* kLoopback = "localhost,127.0.0.0/8,::1";

uint32_t MapCurlError(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return HttpErrorNameNotResolved;
    case CURLE_COULDNT_CONNECT:
        return HttpErrorCannotConnect;
    case CURLE_OPERATION_TIMEDOUT:
        return HttpErrorTimeout;
    case CURLE_PARTIAL_FILE:
        return HttpErrorIncompleteBody;
    default:
        return HttpErrorBase + static_cast<uint32_t>(code);
    }
}

// The request path as a URL takes it: bytes a URL cannot carry as they are (blanks, control
// characters, quotes, "#", backslashes, bytes above 127) are percent-encoded, so that a file
// name such as "Update 7.0.1.exe" can be requested. "%" and "?" stay, as they do in a request
// line the caller writes itself.
std::string EncodedPath(const std::string& path)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : path) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u >= 0x7F ||
            std::string_view("\"#<>\\^`{|}").find(c) != std::string_view::npos) {
            encoded += '%';
            encoded += kHex[u >> 4];
            encoded += kHex[u & 0x0F];
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string NoProxyList()
{
    std::string list = kLoopback;
    for (const char* name : {"no_proxy", "NO_PROXY"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return list + "," + value;
    }
    return list;
}

// One easy handle with what both requests share: address, agent, credentials, proxy rules
// and time limits. Nothing is printed: verbose output would show the Authorization header.
class TCurlRequest {
public:
    TCurlRequest(const TTarnHTTPGet& http, const std::string& path)
    {
        static std::once_flag initialised;
        std::call_once(initialised, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        curl_ = curl_easy_init();
        if (curl_ == nullptr)
            return;
        url_ = "http://" + http.Server + (path.starts_with('/') ? "" : "/") + EncodedPath(path);
        noProxy_ = NoProxyList();
        curl_easy_setopt(curl_, CURLOPT_URL, url_.c_str());
        curl_easy_setopt(curl_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl_, CURLOPT_VERBOSE, 0L);
        curl_easy_setopt(curl_, CURLOPT_NOPROXY, noProxy_.c_str());
        curl_easy_setopt(curl_, CURLOPT_CONNECTTIMEOUT, http.ConnectTimeoutSeconds);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl_, CURLOPT_LOW_SPEED_TIME, http.StallTimeoutSeconds);
        if (!http.Agent.empty())
            curl_easy_setopt(curl_, CURLOPT_USERAGENT, http.Agent.c_str());
        if (!http.UserName.empty() || !http.Password.empty()) {
            curl_easy_setopt(curl_, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_BASIC));
            curl_easy_setopt(curl_, CURLOPT_USERNAME, http.UserName.c_str());
            curl_easy_setopt(curl_, CURLOPT_PASSWORD, http.Password.c_str());
        }
    }
    ~TCurlRequest()
    {
        if (curl_ != nullptr)
            curl_easy_cleanup(curl_);
        curl_slist_free_all(headers_);
    }
    TCurlRequest(const TCurlRequest&) = delete;
    TCurlRequest& operator=(const TCurlRequest&) = delete;

    CURL* Handle() const { return curl_; }

    void AddHeader(const std::string& line)
    {
        if (!line.empty())
            headers_ = curl_slist_append(headers_, line.c_str());
    }
    // Header lines separated by CR LF (or LF).
    void AddHeaders(const std::string& text)
    {
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            AddHeader(line);
            start = end + 1;
        }
    }

    CURLcode Perform()
    {
        curl_easy_setopt(curl_, CURLOPT_HTTPHEADER, headers_);
        return curl_easy_perform(curl_);
    }

    long Status() const
    {
        long status = 0;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status);
        return status;
    }

private:
    CURL* curl_ = nullptr;
    curl_slist* headers_ = nullptr;
    std::string url_;
    std::string noProxy_;
};

size_t AppendReply(char* data, size_t size, size_t count, void* target)
{
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

// Receives a download: checks the status before the first byte is stored, cuts the body
// into 1024-byte blocks and raises the status event after each stored block. Close is the
// normal path's end, which reports a failing close.
class TDownload {
public:
    TDownload(TTarnHTTPGet& http, CURL* curl, std::string fileName)
        : http_(http), curl_(curl), fileName_(std::move(fileName))
    {
    }
    ~TDownload() { Close(); }
    TDownload(const TDownload&) = delete;
    TDownload& operator=(const TDownload&) = delete;

    static size_t Receive(char* data, size_t size, size_t count, void* self)
    {
        return static_cast<TDownload*>(self)->Take(data, size * count);
    }

    // False when the transfer must stop (wrong status, cancel, file error).
    bool Accept()
    {
        if (checked_)
            return status_ == 200;
        checked_ = true;
        curl_easy_getinfo(curl_, CURLINFO_RESPONSE_CODE, &status_);
        if (status_ != 200)
            return false;
        file_ = std::fopen(fileName_.c_str(), "wb");
        if (file_ == nullptr) {
            error_ = std::make_exception_ptr(EInOutError("Cannot create file " + fileName_));
            return false;
        }
        // Unbuffered: a block is on disk when its status is raised, so closing the file writes
        // nothing more (a download ended by an error only lets go of it).
        std::setvbuf(file_, nullptr, _IONBF, 0);
        return true;
    }

    // Stores what is left as a last, shorter block.
    bool Finish()
    {
        if (!Accept())
            return false;
        if (pending_.empty())
            return true;
        const bool stored = StoreBlock(pending_.size());
        pending_.clear();
        return stored;
    }

    void Close()
    {
        if (file_ != nullptr) {
            const bool failed = std::fclose(file_) != 0;
            file_ = nullptr;
            if (failed && !error_)
                error_ = std::make_exception_ptr(EInOutError("Unable to write to " + fileName_));
        }
    }

    long Status() const { return status_; }
    bool Cancelled() const { return cancelled_; }
    uint64_t Bytes() const { return bytes_; }
    void RaiseError()
    {
        if (error_)
            std::rethrow_exception(error_);
    }

private:
    size_t Take(const char* data, size_t size)
    {
        if (!Accept())
            return 0;
        pending_.append(data, size);
        size_t used = 0;
        while (pending_.size() - used >= kBlockSize) {
            if (!StoreBlock(kBlockSize, used))
                return 0;
            used += kBlockSize;
        }
        pending_.erase(0, used);
        return size;
    }

    bool StoreBlock(size_t length, size_t from = 0)
    {
        if (std::fwrite(pending_.data() + from, 1, length, file_) != length) {
            error_ = std::make_exception_ptr(EInOutError("Unable to write to " + fileName_));
            return false;
        }
        bytes_ += length;
        ++blocks_;
        bool cancel = false;
        if (http_.OnGetFileStatus) {
            try {
                http_.OnGetFileStatus(blocks_, cancel, &http_);
            } catch (...) {
                error_ = std::current_exception();
                return false;
            }
        }
        cancelled_ = cancel;
        return !cancel;
    }

    TTarnHTTPGet& http_;
    CURL* curl_;
    std::string fileName_;
    std::FILE* file_ = nullptr;
    std::string pending_;
    std::exception_ptr error_;
    long status_ = 0;
    bool checked_ = false;
    bool cancelled_ = false;
    int blocks_ = 0;
    uint64_t bytes_ = 0;
};

} // namespace

TTarnHTTPGet::TTarnHTTPGet() = default;
TTarnHTTPGet::~TTarnHTTPGet() = default;

uint32_t TTarnHTTPGet::Post()
{
    fPostResult.clear();
    TCurlRequest request(*this, Action);
    if (request.Handle() == nullptr) {
        fError = HttpErrorBase + static_cast<uint32_t>(CURLE_FAILED_INIT);
        return fError;
    }
    CURL* curl = request.Handle();
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, Data.c_str());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(Data.size()));
    request.AddHeaders(Header);
    // No waiting for a "100 Continue" the server may never send.
    request.AddHeader("Expect:");
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &AppendReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &fPostResult);
    const CURLcode code = request.Perform();
    const long status = request.Status();
    if (code != CURLE_OK)
        fError = MapCurlError(code);
    else if (status != 200)
        // An error page (a missing script, a server fault, a portal's redirect) is no reply.
        fError = HttpErrorBase + static_cast<uint32_t>(status);
    else
        fError = 0;
    return fError;
}

int TTarnHTTPGet::GetInetFile(const std::string& fileURL, const std::string& fileName)
{
    TCurlRequest request(*this, fileURL);
    if (request.Handle() == nullptr)
        return static_cast<int>(HttpErrorBase + static_cast<uint32_t>(CURLE_FAILED_INIT));
    CURL* curl = request.Handle();
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Always from the server, never from a cache on the way.
    request.AddHeader("Cache-Control: no-cache");
    request.AddHeader("Pragma: no-cache");

    TDownload download(*this, curl, fileName);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TDownload::Receive);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &download);
    const CURLcode code = request.Perform();

    const bool stored = code == CURLE_OK && download.Finish();
    download.Close();
    download.RaiseError();
    if (download.Cancelled())
        return HttpDownloadCancelled;
    if (download.Status() != 0 && download.Status() != 200)
        return static_cast<int>(download.Status());
    if (code != CURLE_OK)
        return static_cast<int>(MapCurlError(code));
    if (!stored)
        return static_cast<int>(HttpErrorIncompleteBody);
    curl_off_t announced = -1;
    curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
    if (announced >= 0 && static_cast<uint64_t>(announced) != download.Bytes())
        return static_cast<int>(HttpErrorIncompleteBody);
    return 0;
}

std::string TTarnHTTPGet::getErrorString(uint32_t error)
{
    return "HTTP Error " + std::to_string(error) + ".";
}

} // namespace tarn
