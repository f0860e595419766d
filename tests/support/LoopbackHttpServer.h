#pragma once
// A small HTTP server on 127.0.0.1 for tests of code that makes requests: it listens on a port
// of its own on a thread of its own (the clients under test block their thread), records each
// request and answers with the replies the test queued, one per connection, in order. With no
// reply queued it answers 404. Nothing here reaches beyond the loopback interface.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <strings.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tarn::test {

struct THttpRequest {
    // "POST /path HTTP/1.1"
    std::string RequestLine;
    // Header lines as sent, without their CR LF.
    std::vector<std::string> HeaderLines;
    std::string Body;

    // The value of the first header of that name (ASCII case ignored), empty when absent.
    std::string Header(const std::string& name) const
    {
        for (const std::string& line : HeaderLines) {
            const size_t colon = line.find(':');
            if (colon == std::string::npos || colon != name.size() ||
                strncasecmp(line.c_str(), name.c_str(), colon) != 0)
                continue;
            size_t start = colon + 1;
            while (start < line.size() && line[start] == ' ')
                ++start;
            return line.substr(start);
        }
        return {};
    }
};

struct THttpReply {
    THttpReply(int status = 200, std::string body = {}, long long announcedLength = -1)
        : Status(status), Body(std::move(body)), AnnouncedLength(announcedLength)
    {
    }

    int Status;
    std::string Body;
    // The Content-Length announced; -1 announces the body's real length. A larger value
    // makes the reply end short of what it announced.
    long long AnnouncedLength;
};

class TLoopbackHttpServer {
public:
    TLoopbackHttpServer()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0)
            throw std::runtime_error("loopback server: no socket");
        const int on = 1;
        setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        address.sin_port = 0;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            throw std::runtime_error("loopback server: cannot listen");
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~TLoopbackHttpServer()
    {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    TLoopbackHttpServer(const TLoopbackHttpServer&) = delete;
    TLoopbackHttpServer& operator=(const TLoopbackHttpServer&) = delete;

    int Port() const { return port_; }
    // "127.0.0.1:port", as a client's server name.
    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

    void Queue(THttpReply reply)
    {
        std::lock_guard lock(mutex_);
        replies_.push_back(std::move(reply));
    }
    void SetDefaultReply(THttpReply reply)
    {
        std::lock_guard lock(mutex_);
        default_ = std::move(reply);
    }
    std::vector<THttpRequest> Requests() const
    {
        std::lock_guard lock(mutex_);
        return requests_;
    }

    // A loopback port that nothing listens on: connections to it are refused.
    static int ClosedPort()
    {
        const int probe = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
        close(probe);
        return ntohs(address.sin_port);
    }

private:
    void Serve()
    {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 20) <= 0)
                continue;
            const int connection = accept(listener_, nullptr, nullptr);
            if (connection < 0)
                continue;
            Answer(connection);
            shutdown(connection, SHUT_RDWR);
            close(connection);
        }
    }

    // Reads until `done` holds or the peer stops sending (one second without a byte).
    static bool ReadMore(int connection, std::string& received)
    {
        pollfd waiting{connection, POLLIN, 0};
        if (poll(&waiting, 1, 1000) <= 0)
            return false;
        char buffer[4096];
        const ssize_t n = recv(connection, buffer, sizeof buffer, 0);
        if (n <= 0)
            return false;
        received.append(buffer, static_cast<size_t>(n));
        return true;
    }

    void Answer(int connection)
    {
        std::string received;
        size_t headerEnd = std::string::npos;
        while ((headerEnd = received.find("\r\n\r\n")) == std::string::npos)
            if (!ReadMore(connection, received))
                return;
        THttpRequest request;
        size_t start = 0;
        bool first = true;
        while (start < headerEnd) {
            size_t end = received.find("\r\n", start);
            if (end > headerEnd)
                end = headerEnd;
            std::string line = received.substr(start, end - start);
            if (first)
                request.RequestLine = line;
            else
                request.HeaderLines.push_back(line);
            first = false;
            start = end + 2;
        }
        const std::string lengthText = request.Header("Content-Length");
        const size_t bodyLength = lengthText.empty() ? 0 : std::stoul(lengthText);
        while (received.size() - (headerEnd + 4) < bodyLength)
            if (!ReadMore(connection, received))
                break;
        request.Body = received.substr(headerEnd + 4, bodyLength);

        THttpReply reply;
        {
            std::lock_guard lock(mutex_);
            reply = default_;
            requests_.push_back(request);
            if (!replies_.empty()) {
                reply = std::move(replies_.front());
                replies_.pop_front();
            }
        }
        const long long announced = reply.AnnouncedLength >= 0
                                        ? reply.AnnouncedLength
                                        : static_cast<long long>(reply.Body.size());
        const std::string head = "HTTP/1.1 " + std::to_string(reply.Status) + " Reply\r\n" +
                                 "Content-Length: " + std::to_string(announced) + "\r\n" +
                                 "Connection: close\r\n\r\n";
        SendAll(connection, head + reply.Body);
    }

    static void SendAll(int connection, const std::string& data)
    {
        size_t sent = 0;
        while (sent < data.size()) {
            const ssize_t n =
                send(connection, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0)
                return;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::deque<THttpReply> replies_;
    THttpReply default_{404, "Not Found"};
    std::vector<THttpRequest> requests_;
};

// A loopback port whose connections the kernel accepts but nobody ever answers: a server that
// has stopped responding.
class TSilentLoopbackListener {
public:
    TSilentLoopbackListener()
    {
        listener_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (listener_ < 0 ||
            bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            listen(listener_, 8) != 0)
            throw std::runtime_error("silent listener: cannot listen");
        socklen_t length = sizeof address;
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
        port_ = ntohs(address.sin_port);
    }
    ~TSilentLoopbackListener() { close(listener_); }
    TSilentLoopbackListener(const TSilentLoopbackListener&) = delete;
    TSilentLoopbackListener& operator=(const TSilentLoopbackListener&) = delete;

    std::string Address() const { return "127.0.0.1:" + std::to_string(port_); }

private:
    int listener_ = -1;
    int port_ = 0;
};

} // namespace tarn::test
