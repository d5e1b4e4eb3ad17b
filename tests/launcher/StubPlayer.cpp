// A stand-in for the player library, loaded by QVcontrol in the launcher tests and the hand-off
// benchmark: it publishes a full player's window id the way the library does and serves the
// command channel with a loop of its own, writing what it receives to $QV_STUB_LOG, one line each:
//   start <item> <position> <file>     CreateShowApplication was called (file: "-" when none)
//   cmd <code> <param> <payload>       a command came in
//   closed                             command 10 ended the loop
// A payload that contains "refuse" is answered 0. $QV_STUB_PUBLISH_DELAY_MS holds the player back
// before it publishes its id (it widens the window in which launchers race for the start);
// $QV_STUB_REPLY_DELAY_MS makes each hand-over take that long (a player opening a file and fading).
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <string>
#include <thread>
#include <unistd.h>

#include "platform/CommandChannel.h"
#include "platform/InstanceRecord.h"

namespace {

int g_lockFd = -1;
std::string g_startFile;
bool g_haveStartFile = false;

void Log(const std::string& line) {
    const char* path = std::getenv("QV_STUB_LOG");
    if (!path) return;
    int fd = ::open(path, O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return;
    std::string l = line + "\n";
    (void)!::write(fd, l.data(), l.size());
    ::close(fd);
}

} // namespace

extern "C" __attribute__((visibility("default"))) void QvSetStartLock(int fd) {
    g_lockFd = fd;
}

extern "C" __attribute__((visibility("default"))) void QvSetStartFile(const char* name) {
    g_startFile = name ? name : "";
    g_haveStartFile = true;
}

extern "C" __attribute__((visibility("default"))) void CreateShowApplication(std::int32_t itemIndex,
                                                                              std::int64_t position) {
    std::string error;
    std::unique_ptr<qv::TInstanceRecord> rec = qv::TInstanceRecord::Open(&error);
    std::unique_ptr<qv::TCommandServer> server = qv::TCommandServer::Create(qv::wkFullPlayer, &error);
    if (!rec || !server) {
        Log("failed " + error);
        if (g_lockFd >= 0) ::close(g_lockFd);
        return;
    }
    std::string file = itemIndex == -2 ? (g_haveStartFile ? g_startFile : rec->FileName()) : std::string("-");
    Log("start " + std::to_string(itemIndex) + " " + std::to_string(position) + " " + file);
    rec->SetMode(qv::pmStandalone);
    if (const char* d = std::getenv("QV_STUB_PUBLISH_DELAY_MS"))
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(d)));
    rec->SetPlayerWnd(server->Id());
    if (g_lockFd >= 0) ::close(g_lockFd);
    g_lockFd = -1;

    bool closing = false;
    auto handler = [&](const qv::TCommandFrame& f) -> std::int32_t {
        if (f.type != qv::TFrameType::Command) return 0;
        Log("cmd " + std::to_string(f.code) + " " + std::to_string(f.param) + " " + f.payload);
        if (f.code == 10) {
            closing = true;
            return 1;
        }
        if (f.code == 500 || f.code == 502) {
            if (const char* d = std::getenv("QV_STUB_REPLY_DELAY_MS"))
                std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(d)));
            return f.payload.find("refuse") == std::string::npos ? 1 : 0;
        }
        return 0;
    };
    while (!closing)
        server->WaitAndServe(handler, 200);
    rec->ClearPlayerWnd(server->Id());
    server->Close();
    Log("closed");
}
