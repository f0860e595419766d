// Every test of this program that reaches an update check without pointing it at a server of
// its own (a main form started by a test, for example) asks a loopback server that answers
// "no update for this installation", so no test ever reaches the real update server.

#include "control/update/TarnUpdate.h"

#include "tests/support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <memory>

namespace tarn {
namespace {

class UpdateServerGuard : public ::testing::Environment {
public:
    void SetUp() override
    {
        server_ = std::make_unique<test::TLoopbackHttpServer>();
        server_->SetDefaultReply({200, "<Result>5</Result>"});
        name_ = std::make_unique<ScopedUpdateServer>(server_->Address());
    }
    void TearDown() override
    {
        name_.reset();
        server_.reset();
    }

private:
    std::unique_ptr<test::TLoopbackHttpServer> server_;
    std::unique_ptr<ScopedUpdateServer> name_;
};

[[maybe_unused]] ::testing::Environment* const guard =
    ::testing::AddGlobalTestEnvironment(new UpdateServerGuard);

} // namespace
} // namespace tarn
