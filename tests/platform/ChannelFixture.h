// A runtime folder and an instance record of the test's own, set through the environment the
// platform layer reads ($XDG_RUNTIME_DIR, $QV_INSTANCE) and put back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <map>
#include <optional>
#include <thread>

#include "TestSupport.h"
#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"
#include "platform/RuntimeFolder.h"

namespace qv::test {

class ChannelFixture : public ::testing::Test {
protected:
    void SetUp() override {
        static int serial = 0;
        Set("XDG_RUNTIME_DIR", tmp_.dir("run"));
        Set("QV_INSTANCE", "channel-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        folder_ = RuntimeFolder();
        ASSERT_FALSE(folder_.empty());
    }
    void TearDown() override {
        UnlinkInstanceRecord(InstanceRecordName());
        for (const auto& [k, v] : saved_)
            v ? ::setenv(k.c_str(), v->c_str(), 1) : ::unsetenv(k.c_str());
    }
    void Set(const std::string& key, const std::string& value) {
        if (!saved_.count(key)) {
            const char* old = std::getenv(key.c_str());
            saved_[key] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        ::setenv(key.c_str(), value.c_str(), 1);
    }

    TempDir tmp_;
    std::string folder_;
    std::map<std::string, std::optional<std::string>> saved_;
};

// Serves a server's requests on a thread of its own until it goes.
class ServingThread {
public:
    ServingThread(TCommandServer& server, TCommandServer::THandler handler)
        : thread_([this, &server, handler] {
              while (!stop_)
                  server.WaitAndServe(handler, 20);
          }) {}
    ~ServingThread() {
        stop_ = true;
        thread_.join();
    }

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace qv::test
