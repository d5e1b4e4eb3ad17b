// The command channel: how a process asks a player window (of any process of the same user) to
// run a command, and waits for its reply. It stands for Windows' SendMessage of
// WM_PLAYER_COMMAND to the window handle kept in the instance record.
//
// Each window that others may address owns a TCommandServer: a listening UNIX socket named after
// its window id in the private runtime folder. A request is one frame (CommandFrame.h) on a
// connection of its own, answered by one int32. The server
//  - accepts only peers of its own user (SO_PEERCRED), and the client in turn talks only to a
//    server of its own user;
//  - drops a connection whose frame is malformed or not complete within the frame deadline (1 s)
//    without a reply, so a stalled or hostile sender holds the window's thread for 1 s at most;
//  - does not run a request whose sender has closed its connection meanwhile (it gave up
//    waiting and reported the request as not done);
//  - serves one request at a time on the thread that drives it (the window's user-interface
//    thread), with no event loop of its own: the owner watches ListenFd() (a QSocketNotifier) and
//    calls ServeOne() when it is readable;
//  - makes every descriptor close-on-exec and never raises SIGPIPE (MSG_NOSIGNAL), which would
//    end the host process.
// A missing endpoint, a refused or closed connection and a time-out are all the reply 0.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/CommandFrame.h"

namespace qv {

class TInstanceRecord;

constexpr int kFrameDeadlineMs = 1000;

class TCommandServer {
public:
    // The handler runs a command or viewer operation and returns its result; probes are answered
    // by the server with its kind and never reach it. An exception from it is the reply 0.
    using THandler = std::function<std::int32_t(const TCommandFrame&)>;

    // A server under a fresh window id in the runtime folder (RuntimeFolder), or in folder.
    static std::unique_ptr<TCommandServer> Create(TWindowKind kind, std::string* error = nullptr);
    static std::unique_ptr<TCommandServer> CreateIn(const std::string& folder, TWindowKind kind,
                                                    std::string* error = nullptr);
    ~TCommandServer(); // Close()
    TCommandServer(const TCommandServer&) = delete;
    TCommandServer& operator=(const TCommandServer&) = delete;

    std::uint32_t Id() const { return id_; }
    TWindowKind Kind() const { return kind_; }
    const std::string& Path() const { return path_; }
    // Readable when a request waits; -1 once closed.
    int ListenFd() const { return fd_; }

    // Takes one waiting connection, reads its frame (within deadlineMs of taking it), runs the
    // handler and replies. True when a connection was taken (served or dropped); false when none
    // was waiting, the server is closed, or a request is already being served further up the
    // stack (a handler that runs a nested event loop: the connection waits for its turn, and an
    // owner that watches ListenFd() with a level-triggered notifier disables it while the
    // handler runs, or the notifier fires again at once inside that loop).
    bool ServeOne(const THandler& handler, int deadlineMs = kFrameDeadlineMs);
    // Waits up to timeoutMs for a request and serves it (programs without an event loop).
    bool WaitAndServe(const THandler& handler, int timeoutMs);

    // Stops listening and removes the endpoint, unless another window has taken its name since.
    void Close();

private:
    TCommandServer() = default;
    std::uint32_t id_ = 0;
    TWindowKind kind_ = wkNone;
    int fd_ = -1;
    std::string path_;
    unsigned long long dev_ = 0, ino_ = 0; // the socket file this server made
    bool serving_ = false;
};

// How long a sender waits for the reply: a probe 0.5 s; 500 and 502 (the player opens the file,
// which may take its preroll time) 30 s; every other command 5 s.
int DefaultTimeoutMs(TFrameType type, std::int32_t code);

enum class TSendStatus {
    Replied,    // the reply is in TSendResult::reply
    NoEndpoint, // nothing has the name
    Stale,      // the name is there but nothing listens (its process died)
    TimedOut,   // connected, but no complete reply in time (a hung or stopped player)
    Closed,     // the server closed the connection without a reply (it dropped the request)
    Foreign,    // the endpoint belongs to another user
    Failed,     // anything else (no folder, no socket, a payload too long)
};
struct TSendResult {
    TSendStatus status = TSendStatus::Failed;
    std::int32_t reply = 0; // 0 unless Replied
};

// Sends one frame to the endpoint at path and waits for the reply.
TSendResult SendFrameTo(const std::string& path, const TCommandFrame& frame, int timeoutMs);
// The same to the endpoint of window id in the runtime folder.
TSendResult SendFrame(std::uint32_t id, const TCommandFrame& frame, int timeoutMs);

// Runs command code with param (and, for 500 and 502, the file's name) in window id and returns
// its reply; 0 when the window did not answer. timeoutMs < 0: DefaultTimeoutMs.
std::int32_t SendPlayerCommand(std::uint32_t id, std::int32_t code, std::int32_t param,
                               std::string_view payload = {}, int timeoutMs = -1);

// Whether window id is alive, and what it is.
enum class TProbeState { Dead, NoAnswer, Alive };
struct TProbe {
    TProbeState state = TProbeState::Dead;
    TWindowKind kind = wkNone; // when Alive
};
TProbe ProbeWindow(std::uint32_t id, int timeoutMs = -1);

// The player that PlayerWnd names, probed. A PlayerWnd whose process died (nothing listens on its
// endpoint, or the endpoint is gone) is cleared in the record, only if it still holds that id,
// and its stale endpoint is removed; the result is then "no player". A player that is there but
// does not answer (stopped, hung) is reported as such and left alone.
struct TLivePlayer {
    std::uint32_t id = 0;
    TProbe probe;
};
TLivePlayer FindLivePlayer(TInstanceRecord& record);

} // namespace qv
