/*
 * Drives the HTTP client against a loopback server that answers with queued replies and records
 * the requests it receives. A test queues its reply first, then calls Post or GetInetFile, and
 * compares the returned number, the bytes received and the recorded request. Both calls return 0
 * for success, but a bad HTTP status comes back as it is from a download and with 12000 added from
 * a post. The fixture gives each test its own temporary folder and puts changed environment
 * variables back.
 */
#include "platform/http/TarnHTTP.h"

#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <utility>
#include <vector>

namespace tarn {
namespace {

namespace fs = std::filesystem;
using test::THttpReply;
using test::TLoopbackHttpServer;

class TarnHTTPTest : public testing::Test {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string.
        std::string pattern = (fs::temp_directory_path() / "tarnhttp-XXXXXX").string();
        ASSERT_NE(nullptr, mkdtemp(pattern.data()));
        folder_ = pattern;
        http_.Server = server_.Address();
        http_.UserName = "user_ABC12";
        http_.Password = "pass_XYZ34";
    }
    void TearDown() override
    {
        fs::remove_all(folder_);
        // TearDown also runs after a failed assertion in the test body, so changed proxy settings
        // do not leak into later tests. An empty optional means the variable was not set before.
        for (const auto& [name, value] : saved_) {
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
        }
    }

    std::string FilePath(const std::string& name) const { return (folder_ / name).string(); }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        // The empty braces make the end-of-stream iterator. A file that cannot be opened reads as
        // an empty string.
        return {std::istreambuf_iterator<char>(in), {}};
    }
    // Bytes of every value, so a lost or altered byte shows.
    static std::string Pattern(size_t size)
    {
        // As 7 is odd, i * 7 runs through all 256 byte values in every 256 bytes. Adding i / 256
        // shifts each such run by one, so a dropped or repeated run shows too: byte 0 is 0 and
        // byte 256 is 1.
        std::string bytes(size, '\0');
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
        return bytes;
    }

    // Declared before the client, so it is destroyed after it.
    TLoopbackHttpServer server_;
    TTarnHTTPGet http_;
    fs::path folder_;
    // Environment variables a test changed, with the values they had.
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

TEST_F(TarnHTTPTest, PostSendsTheFormBodyWithItsHeaderAgentAndBasicCredentials)
{
    server_.Queue({200, "<Result>0</Result>"});
    http_.Action = "/registrations/update_inquiry.php";
    // A second line shows that every line of Header is sent, not only the type curl would
    // name by itself.
    http_.Header = "Content-Type: application/x-www-form-urlencoded\r\nX-Takeoff-Check: 7";
    http_.Data = "update_inquiry=<UpdateInquire>\r\n</UpdateInquire>\r\n";
    http_.Agent = "Takeoff Agent 7";

    EXPECT_EQ(0u, http_.Post());
    EXPECT_EQ(0u, http_.Error());
    EXPECT_EQ("<Result>0</Result>", http_.PostResult());

    const auto requests = server_.Requests();
    ASSERT_EQ(1u, requests.size());
    EXPECT_EQ("POST /registrations/update_inquiry.php HTTP/1.1", requests[0].RequestLine);
    // Exactly one such line may arrive: a count of 2 would mean that a default type was sent next
    // to the one in Header.
    EXPECT_EQ(1, std::count(requests[0].HeaderLines.begin(), requests[0].HeaderLines.end(),
                            "Content-Type: application/x-www-form-urlencoded"));
    EXPECT_EQ("7", requests[0].Header("X-Takeoff-Check"));
    // The body goes out byte for byte, with its angle brackets and line ends not form-encoded.
    EXPECT_EQ(http_.Data, requests[0].Body);
    EXPECT_EQ("Takeoff Agent 7", requests[0].Header("User-Agent"));
    // base64 of "user_ABC12:pass_XYZ34"
    EXPECT_EQ("Basic dXNlcl9BQkMxMjpwYXNzX1hZWjM0", requests[0].Header("Authorization"));
    EXPECT_EQ(server_.Address(), requests[0].Header("Host"));
}

TEST_F(TarnHTTPTest, PostCollectsAnEmptyReplyAndOneOverManyChunksWhole)
{
    // One client serves all sizes, so each result must replace the previous one and not be
    // appended to it.
    for (size_t size : {size_t{0}, size_t{4096}, size_t{4097}, size_t{70000}}) {
        const std::string body = Pattern(size);
        server_.Queue({200, body});
        http_.Action = "/any";
        EXPECT_EQ(0u, http_.Post()) << size;
        EXPECT_EQ(body, http_.PostResult()) << size;
    }
}

// A block is on disk when its status is raised, so that closing the file, also after an
// error, writes nothing more.
TEST_F(TarnHTTPTest, DownloadRaisesTheStatusOncePerBlockOfWhatItStores)
{
    // Blocks are 1024 bytes and the last may be shorter: 1025 bytes raise status 1 with 1024 bytes
    // on disk, then status 2 with 1025. An empty body raises none, yet still leaves an empty file.
    struct Case {
        size_t size;
        std::vector<int> blocks;
        std::vector<uintmax_t> onDisk;
    } cases[] = {{0, {}, {}},
                 {1, {1}, {1}},
                 {1024, {1}, {1024}},
                 {1025, {1, 2}, {1024, 1025}},
                 {5000, {1, 2, 3, 4, 5}, {1024, 2048, 3072, 4096, 5000}}};
    for (const Case& c : cases) {
        const std::string body = Pattern(c.size);
        server_.Queue({200, body});
        // The same file is written in every round. The 5000-byte case expects 1024 bytes at its
        // first status although the round before left 1025, so a download has to start by
        // truncating the file.
        const std::string file = FilePath("download.bin");
        std::vector<int> seen;
        std::vector<uintmax_t> sizes;
        // The handler holds references to this round's locals, so each round must install a new
        // one before it downloads. The block count starts again at 1 for each download.
        http_.OnGetFileStatus = [&](int blocks, bool& cancel, TTarnHTTPGet* sender) {
            EXPECT_EQ(&http_, sender);
            EXPECT_FALSE(cancel);
            seen.push_back(blocks);
            sizes.push_back(fs::file_size(file));
        };
        EXPECT_EQ(0, http_.GetInetFile("/updates/u.exe", file)) << c.size;
        EXPECT_EQ(c.blocks, seen) << c.size;
        EXPECT_EQ(c.onDisk, sizes) << c.size;
        EXPECT_EQ(body, ReadFile(file)) << c.size;
    }
    const auto requests = server_.Requests();
    // The server's record grows over the whole loop, so the last entry belongs to the 5000-byte
    // case.
    EXPECT_EQ("GET /updates/u.exe HTTP/1.1", requests.back().RequestLine);
    EXPECT_EQ("no-cache", requests.back().Header("Cache-Control"));
    EXPECT_EQ("Basic dXNlcl9BQkMxMjpwYXNzX1hZWjM0", requests.back().Header("Authorization"));
}

TEST_F(TarnHTTPTest, CancelInTheFirstStatusLeavesTheFirstBlockAndAnswersThree)
{
    const std::string body = Pattern(50000);
    server_.Queue({200, body});
    int events = 0;
    // The flag is looked at after the block was stored: the first 1024 bytes stay in the file, and
    // no second status follows.
    http_.OnGetFileStatus = [&](int, bool& cancel, TTarnHTTPGet*) {
        ++events;
        cancel = true;
    };
    const std::string file = FilePath("cancelled.bin");
    EXPECT_EQ(HttpDownloadCancelled, http_.GetInetFile("/updates/u.exe", file));
    EXPECT_EQ(1, events);
    EXPECT_EQ(body.substr(0, 1024), ReadFile(file));
}

TEST_F(TarnHTTPTest, DownloadEndingsOtherThanTheWholeBodyAreErrors)
{
    // An error status is returned unchanged and creates no file, so the error page never ends up
    // under the program's name. The short reply announces 5000 bytes but carries 3000; by then the
    // file has been started, so it stays behind.
    struct Case {
        const char* name;
        THttpReply reply;
        int result;
        bool fileWritten;
    } cases[] = {
        {"not found", {404, "<html>Not here</html>"}, 404, false},
        {"server error", {500, ""}, 500, false},
        {"short body", {200, Pattern(3000), 5000}, HttpErrorIncompleteBody, true},
    };
    for (const Case& c : cases) {
        server_.Queue(c.reply);
        const std::string file = FilePath(std::string(c.name) + ".bin");
        EXPECT_EQ(c.result, http_.GetInetFile("/updates/u.exe", file)) << c.name;
        EXPECT_EQ(c.fileWritten, fs::exists(file)) << c.name;
    }
}

TEST_F(TarnHTTPTest, PostAnsweredWithAnErrorPageIsANetworkErrorThatKeepsThePage)
{
    // The result is 12000 plus the HTTP status, so 404 gives 12404. A 302 counts as an error too,
    // and its page can still be read from PostResult.
    struct Case {
        THttpReply reply;
        uint32_t result;
    } cases[] = {
        {{404, "<html>Not here</html>"}, 12404},
        {{500, "<html>Internal Server Error</html>"}, 12500},
        {{302, "<html>Sign in to the guest network</html>"}, 12302},
    };
    http_.Action = "/registrations/update_inquiry.php";
    for (const Case& c : cases) {
        server_.Queue(c.reply);
        EXPECT_EQ(c.result, http_.Post()) << c.reply.Body;
        EXPECT_EQ(c.result, http_.Error());
        EXPECT_EQ(c.reply.Body, http_.PostResult());
    }
}

TEST_F(TarnHTTPTest, RefusedConnectionIsAnInternetErrorNumberOfTwentyOrMore)
{
    // Nothing listens on this port, so the connection is refused at once.
    http_.Server = "127.0.0.1:" + std::to_string(TLoopbackHttpServer::ClosedPort());
    http_.Action = "/registrations/update_inquiry.php";
    EXPECT_EQ(HttpErrorCannotConnect, http_.Post());
    EXPECT_EQ(HttpErrorCannotConnect, http_.Error());
    EXPECT_EQ("", http_.PostResult());
    EXPECT_EQ(static_cast<int>(HttpErrorCannotConnect),
              http_.GetInetFile("/updates/u.exe", FilePath("refused.bin")));
    // The output file must not be created before the server has answered.
    EXPECT_FALSE(fs::exists(FilePath("refused.bin")));
}

// A server that accepts the connection and then says nothing ends the request with the
// timeout number instead of blocking the caller for ever.
TEST_F(TarnHTTPTest, SilentServerEndsWithTheTimeoutNumber)
{
    test::TSilentLoopbackListener silent;
    http_.Server = silent.Address();
    // The post and the download below each wait out this limit, so it is kept at the short value
    // of one second.
    http_.StallTimeoutSeconds = 1;
    http_.Action = "/registrations/update_inquiry.php";
    EXPECT_EQ(HttpErrorTimeout, http_.Post());
    EXPECT_EQ(static_cast<int>(HttpErrorTimeout),
              http_.GetInetFile("/updates/u.exe", FilePath("silent.bin")));
    EXPECT_FALSE(fs::exists(FilePath("silent.bin")));
}

// A proxy named by the environment is never used for a loopback server: the proxy here is a
// closed port, so a proxied request would fail.
TEST_F(TarnHTTPTest, LoopbackServerIsNeverProxied)
{
    const std::string closed =
        "http://127.0.0.1:" + std::to_string(TLoopbackHttpServer::ClosedPort());
    // All three values are saved before the first change, because TearDown restores only what is
    // in saved_.
    for (const char* name : {"http_proxy", "no_proxy", "NO_PROXY"}) {
        const char* old = std::getenv(name);
        saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    }
    setenv("http_proxy", closed.c_str(), 1);
    // With an exclusion list in place the request could go direct for that reason alone, so both
    // spellings are removed.
    unsetenv("no_proxy");
    unsetenv("NO_PROXY");
    server_.Queue({200, "<Result>5</Result>"});
    http_.Action = "/registrations/update_inquiry.php";
    EXPECT_EQ(0u, http_.Post());
    EXPECT_EQ("<Result>5</Result>", http_.PostResult());
    server_.Queue({200, "file"});
    EXPECT_EQ(0, http_.GetInetFile("/updates/u.exe", FilePath("direct.bin")));
    EXPECT_EQ("POST /registrations/update_inquiry.php HTTP/1.1",
              server_.Requests().front().RequestLine);
}

// A plain file name may hold blanks and other bytes a URL cannot carry as they are.
TEST_F(TarnHTTPTest, PathBytesAUrlCannotCarryArePercentEncoded)
{
    server_.Queue({200, "program"});
    const std::string file = FilePath("Update 7.0.1.exe");
    // The blanks become %20, the two bytes of the accented letter %C3%A9, and # becomes %23; left
    // as it is, # would begin a fragment and cut the path short. Slashes and dots stay. The local
    // file name is not encoded.
    EXPECT_EQ(0, http_.GetInetFile("/updates/Update 7.0.1 \xc3\xa9#1.exe", file));
    EXPECT_EQ("program", ReadFile(file));
    EXPECT_EQ("GET /updates/Update%207.0.1%20%C3%A9%231.exe HTTP/1.1",
              server_.Requests().back().RequestLine);
}

TEST_F(TarnHTTPTest, DownloadIntoAFolderThatIsMissingRaisesAnInputOutputError)
{
    server_.Queue({200, Pattern(10)});
    // Trouble with the local file is thrown as an exception, while network trouble is returned as
    // a number.
    EXPECT_THROW(http_.GetInetFile("/updates/u.exe", FilePath("missing/u.exe")), EInOutError);
}

TEST(TarnHTTPErrorString, NamesTheNumber)
{
    // The text only wraps the number, so 0 gets the same wording as a real error.
    EXPECT_EQ("HTTP Error 12029.", TTarnHTTPGet::getErrorString(12029));
    EXPECT_EQ("HTTP Error 0.", TTarnHTTPGet::getErrorString(0));
}

} // namespace
} // namespace tarn
