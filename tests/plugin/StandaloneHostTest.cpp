// The stand-alone player's host over a record of the test's own: publishing, the compare-and-clear
// of the player's id, and the viewer of the file manager given back or closed through its
// endpoint, its id cleared once it is no longer hidden.
#include <gtest/gtest.h>

#include <future>
#include <sys/stat.h>
#include <unistd.h>

#include "TestSupport.h"
#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"
#include "plugin/StandaloneHost.h"

namespace qv {
namespace {

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        const std::string runtime = tmp_.dir("run");
        ::chmod(runtime.c_str(), 0700);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
        ::setenv("QV_INSTANCE", ("host-" + std::to_string(::getpid())).c_str(), 1);
        record_ = TInstanceRecord::Open();
        ASSERT_TRUE(record_);
    }
    void TearDown() override {
        record_.reset();
        UnlinkInstanceRecord(InstanceRecordName());
    }

    test::TempDir tmp_;
    std::unique_ptr<TInstanceRecord> record_;
};

TEST_F(HostTest, ThePlayerIsPublishedAndClearsOnlyItsOwnId) {
    TStandaloneHost host(record_.get(), 0x1234, "");
    host.Publish();
    EXPECT_EQ(record_->PlayerWnd(), 0x1234u);
    EXPECT_EQ(record_->Mode(), pmStandalone);
    // A newer player took the record meanwhile: its id stays.
    record_->SetPlayerWnd(0x5678);
    host.ClearPlayerWnd();
    EXPECT_EQ(record_->PlayerWnd(), 0x5678u);
    record_->SetPlayerWnd(0x1234);
    host.ClearPlayerWnd();
    EXPECT_EQ(record_->PlayerWnd(), 0u);
    // Without a record nothing is there to touch.
    TStandaloneHost alone(nullptr, 0x1234, "");
    alone.Publish();
    alone.ClearPlayerWnd();
    EXPECT_FALSE(alone.ListerPresent());
}

TEST_F(HostTest, AHiddenViewerIsGivenBackThroughItsEndpointAndForgottenOnceShownOrClosed) {
    TStandaloneHost host(record_.get(), 0x1234, "");
    struct Case {
        int viewMode;
        std::int32_t reply;
        bool cleared; // the record no longer names the viewer
    } cases[] = {
        {3, 1, true},  // shown again in mode 3
        {3, 0, false}, // it refused: still hidden
        {0, 0, true},  // closed, whatever it answers
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.viewMode);
        std::unique_ptr<TCommandServer> viewer = TCommandServer::Create(wkLister);
        ASSERT_TRUE(viewer);
        record_->SetListerWnd(viewer->Id());
        EXPECT_TRUE(host.ListerPresent());
        auto served = std::async(std::launch::async, [&] {
            TCommandFrame got;
            viewer->WaitAndServe(
                [&](const TCommandFrame& f) {
                    got = f;
                    return c.reply;
                },
                5000);
            return got;
        });
        host.ReleaseLister(c.viewMode);
        const TCommandFrame got = served.get();
        EXPECT_EQ(got.type, TFrameType::ListerOp);
        EXPECT_EQ(got.code, c.viewMode);
        EXPECT_EQ(record_->ListerWnd() == 0, c.cleared);
    }
    // A viewer whose process is gone is forgotten too.
    record_->SetListerWnd(0x0BADF00D);
    host.ReleaseLister(2);
    EXPECT_EQ(record_->ListerWnd(), 0u);
    EXPECT_FALSE(host.ListerPresent());
}

} // namespace
} // namespace qv
