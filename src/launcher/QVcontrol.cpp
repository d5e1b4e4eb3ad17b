// QVcontrol: hands a file to the player that runs on this desktop (in any process), or loads the
// player library from its own folder and runs the stand-alone player until it is closed.
//
// Exit status: 0 the file was played or handed over (or the player ran and was closed); 1 refused
// (nothing handed over, no player started: the reason is on standard error); 2 usage.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "launcher/LauncherArgs.h"
#include "launcher/LauncherMediaKind.h"
#include "launcher/PlayerLibrary.h"
#include "platform/CommandChannel.h"
#include "platform/FileSys.h"
#include "platform/InstanceRecord.h"
#include "platform/RuntimeFolder.h"
#include "platform/StartLock.h"

namespace qv {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitRefused = 1;
constexpr int kExitUsage = 2;
// A player's start-up takes seconds; a start-up that never publishes its id is given up on.
constexpr int kStartLockWaitMs = 60000;

int Refuse(const std::string& why) {
    std::fprintf(stderr, "QVcontrol: %s\n", why.c_str());
    return kExitRefused;
}

void Warn(const std::string& what) {
    std::fprintf(stderr, "QVcontrol: %s\n", what.c_str());
}

std::string CurrentFolder() {
    std::unique_ptr<char, decltype(&std::free)> cwd(::getcwd(nullptr, 0), &std::free);
    return cwd ? std::string(cwd.get()) : std::string();
}

// What the command line asks for, checked once.
struct TRequest {
    TLauncherArgs args;
    TMediaKind kind = mkOther;
    bool usable = false; // a file the player takes, named absolutely
};

enum class THandOver { Done, Refused, Gone };

THandOver HandOver(TInstanceRecord& record, std::uint32_t id, const TRequest& req, int& status) {
    // The record's name is for readers of the record; the request carries the full name itself.
    record.SetFileName(req.args.name);
    TCommandFrame f{TFrameType::Command, req.kind == mkPlaylist ? 502 : 500, 0, req.args.name};
    TSendResult r = SendFrame(id, f, DefaultTimeoutMs(f.type, f.code));
    switch (r.status) {
    case TSendStatus::Replied:
        status = r.reply != 0 ? kExitDone : Refuse("the running player did not take " + req.args.given);
        return THandOver::Done;
    case TSendStatus::NoEndpoint:
    case TSendStatus::Stale:
        return THandOver::Gone;
    case TSendStatus::TimedOut:
        status = Refuse("the running player does not answer; " + req.args.given + " was not handed over");
        return THandOver::Refused;
    default:
        status = Refuse("the running player dropped the request for " + req.args.given);
        return THandOver::Refused;
    }
}

int StartPlayer(TInstanceRecord& record, const std::string& libPath, const TRequest& req, TFileLock lock) {
    TPlayerLibrary lib;
    std::string error;
    if (!LoadPlayerLibrary(libPath, lib, &error)) return Refuse(error);
    std::int32_t item = req.args.form == TLauncherArgs::TForm::Restore ? req.args.itemIndex : -1;
    std::int64_t position = req.args.form == TLauncherArgs::TForm::Restore ? req.args.position : 0;
    if (req.usable && req.args.count == 1) {
        record.SetFileName(req.args.name);
        if (lib.setStartFile) lib.setStartFile(req.args.name.c_str());
        item = kItemIndexStartFile;
    } else if (req.usable) {
        Warn("one file at a time: the player starts without " + req.args.given);
    }
    if (lib.setStartLock)
        lib.setStartLock(lock.Take());
    else
        lock.Release();
    lib.createShowApplication(item, position);
    return kExitDone;
}

int Run(const std::vector<std::string>& params) {
    TRequest req;
    const std::string cwd = CurrentFolder();
    req.args = ParseLauncherArgs(params, cwd);
    using TForm = TLauncherArgs::TForm;
    if (req.args.form == TForm::Help) {
        std::printf("%s\n", kLauncherUsage);
        return kExitDone;
    }
    if (req.args.form == TForm::File) {
        const std::string& given = req.args.given;
        bool isFile = FileExists(req.args.name);
        if (!isFile && !given.empty() && given[0] == '-') {
            std::fprintf(stderr, "QVcontrol: unknown option %s\n%s\n", given.c_str(), kLauncherUsage);
            return kExitUsage;
        }
        if (!given.empty() && given[0] != '/' && cwd.empty())
            return Refuse("the current folder cannot be read, so " + given + " cannot be found");
        req.kind = isFile ? LauncherMediaKindOf(req.args.name, PlayerSettingsFile()) : mkOther;
        req.usable = isFile && req.kind != mkOther;
        if (!isFile)
            Warn(given + ": no such file");
        else if (!req.usable)
            Warn(given + ": not a file the player plays");
        if (req.usable && req.args.name.size() > kFrameMaxPayload)
            return Refuse(given + ": the name is longer than 4096 bytes");
    }

    const std::string libPath = PlayerLibraryPath();
    if (libPath.empty() || !FileExists(libPath)) return Refuse("the player library " + libPath + " is missing");
    std::string error;
    std::unique_ptr<TInstanceRecord> record = TInstanceRecord::Open(&error);
    if (!record) return Refuse(error);
    if (RuntimeFolder(&error).empty()) return Refuse(error);

    // A player that dies, or a quick view that closes, while we look sends us round again.
    for (int round = 0; round < 5; ++round) {
        TLivePlayer live = FindLivePlayer(*record);
        if (live.id != 0) {
            const bool answered = live.probe.state == TProbeState::Alive;
            if (!req.usable)
                return Refuse(answered ? "a player is already running; nothing was handed to it"
                                       : "a player is running but does not answer");
            // A player that is busy with another request (it opens a handed file and fades from the
            // one it played, while later requests wait their turn) cannot answer the probe in its
            // half second. The hand-over is sent all the same: it waits for its own time-out, so a
            // busy player still gets the file and a stopped or hung one is reported after that.
            if (answered && live.probe.kind == wkQuickView) {
                // The quick view in the file manager's panel plays no files of others: close it
                // and start a player that plays this one.
                SendPlayerCommand(live.id, 10, 0);
                record->ClearPlayerWnd(live.id);
                continue;
            }
            int status = kExitRefused;
            if (HandOver(*record, live.id, req, status) == THandOver::Gone) continue;
            return status;
        }
        TFileLock lock = AcquireStartLock(kStartLockWaitMs, &error);
        if (!lock.Held()) return Refuse(error);
        // Another launcher may have published its player while we waited for the lock.
        if (FindLivePlayer(*record).id != 0) continue;
        return StartPlayer(*record, libPath, req, std::move(lock));
    }
    return Refuse("the running player could not be reached");
}

} // namespace
} // namespace qv

int main(int argc, char** argv) {
    std::vector<std::string> params(argv + 1, argv + argc);
    return qv::Run(params);
}
