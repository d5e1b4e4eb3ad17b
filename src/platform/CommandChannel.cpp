/*
 * Carries commands between program instances over Unix stream sockets in a runtime folder. A
 * TCommandServer binds its own endpoint there and serves one connection per call: it checks that
 * the peer is the same user, reads one frame within a deadline, and answers a probe with its
 * window kind or any other frame with the handler's reply. SendFrameTo is the other side: it
 * connects, sends one frame and waits for the fixed-size reply, all under one deadline, and
 * reports how the exchange ended. ProbeWindow and FindLivePlayer turn those results into alive,
 * dead or not answering, and clear a dead player from the instance record.
 */
#include "platform/CommandChannel.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "platform/InstanceRecord.h"
#include "platform/RuntimeFolder.h"
#include "platform/WindowIds.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll treats a negative timeout as "wait forever"; a deadline passed 3 ms
// ago gives 0, so poll only checks and returns.
int MsLeft(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left < 0 ? 0 : static_cast<int>(left);
}

// The other end has closed its connection (a sender never closes before its reply).
bool SenderGone(int fd) {
    // A zero timeout makes this a check that never blocks; POLLHUP and POLLERR are reported by
    // poll even though only POLLRDHUP is asked for.
    pollfd p{fd, POLLRDHUP, 0};
    return ::poll(&p, 1, 0) == 1 && (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
}

// Waits until fd is ready for events or the deadline passes; false on time-out or error.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
    // After EINTR the time left is worked out again, so signals never stretch the deadline; any
    // other poll error counts as a failure. Readiness here includes error states, which the
    // caller's next recv or send then reports.
    for (;;) {
        pollfd p{fd, events, 0};
        int n = ::poll(&p, 1, MsLeft(deadline));
        if (n > 0) return true;
        if (n == 0) return false;
        if (errno != EINTR) return false;
    }
}

// Compares the peer's effective uid from SO_PEERCRED with this process's own, on both the serving
// and the sending side.
bool PeerIsOwnUser(int fd) {
    ucred cred{};
    socklen_t len = sizeof cred;
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &len) == 0 && len == sizeof cred &&
           cred.uid == ::geteuid();
}

// Closes the descriptor on every return path of ServeOne and SendFrameTo; copying is deleted so it
// is never closed twice, and a failed socket() result (negative) is not closed.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd() {
        if (fd_ >= 0) ::close(fd_);
    }
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

// Reads one frame within the deadline: Complete, or Malformed for anything else (bad bytes, an
// early end, time-out).
TDecodeResult ReadFrame(int fd, Clock::time_point deadline) {
    // DecodeFrame says how many bytes in total it needs next; recv asks only for the missing ones,
    // so nothing past the frame is read from the connection.
    std::vector<std::uint8_t> buf;
    buf.reserve(kFrameHeaderSize);
    std::size_t want = kFrameHeaderSize;
    for (;;) {
        TDecodeResult r = DecodeFrame(ByteView(buf));
        if (r.status != TDecodeStatus::NeedMore) return r;
        want = r.size;
        std::size_t have = buf.size();
        buf.resize(want);
        ssize_t n = ::recv(fd, buf.data() + have, want - have, 0);
        if (n > 0) {
            buf.resize(have + static_cast<std::size_t>(n));
            continue;
        }
        // Drops the unread tail added by the resize above, so buf holds only bytes that were
        // received.
        buf.resize(have);
        TDecodeResult fail;
        fail.status = TDecodeStatus::Malformed;
        if (n == 0) {
            fail.error = "the sender closed before its request was complete";
            return fail;
        }
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) {
            fail.error = "the connection failed";
            return fail;
        }
        // The connection was accepted non-blocking, so EAGAIN means no data yet; wait until the
        // shared deadline.
        if (!WaitFor(fd, POLLIN, deadline)) {
            fail.error = "the request was not complete in time";
            return fail;
        }
    }
}

bool SendAll(int fd, const std::uint8_t* data, std::size_t size, Clock::time_point deadline) {
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer fail with EPIPE instead of raising SIGPIPE. A return of
        // 0 falls through to false.
        ssize_t n = ::send(fd, data, size, MSG_NOSIGNAL);
        if (n > 0) {
            data += n;
            size -= static_cast<std::size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(fd, POLLOUT, deadline)) continue;
        return false;
    }
    return true;
}

} // namespace

std::unique_ptr<TCommandServer> TCommandServer::Create(TWindowKind kind, std::string* error) {
    std::string folder = RuntimeFolder(error);
    // An empty folder gives no server; error is left as RuntimeFolder set it.
    if (folder.empty()) return nullptr;
    return CreateIn(folder, kind, error);
}

std::unique_ptr<TCommandServer> TCommandServer::CreateIn(const std::string& folder, TWindowKind kind,
                                                         std::string* error) {
    std::string dir = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    std::optional<TEndpoint> ep = BindNewEndpoint(dir, error);
    if (!ep) return nullptr;
    std::unique_ptr<TCommandServer> s(new TCommandServer());
    s->id_ = ep->id;
    s->kind_ = kind;
    s->fd_ = ep->fd;
    s->path_ = ep->path;
    // The socket file's device and inode are kept so Close can later tell this file from one
    // another server bound at the same path.
    struct stat st {};
    if (::lstat(s->path_.c_str(), &st) == 0) {
        s->dev_ = st.st_dev;
        s->ino_ = st.st_ino;
    }
    return s;
}

TCommandServer::~TCommandServer() {
    Close();
}

void TCommandServer::Close() {
    if (fd_ < 0) return;
    struct stat st {};
    // Unlinks only when the path still names the file this server created.
    if (::lstat(path_.c_str(), &st) == 0 && st.st_dev == dev_ && st.st_ino == ino_) ::unlink(path_.c_str());
    ::close(fd_);
    fd_ = -1;
}

bool TCommandServer::ServeOne(const THandler& handler, int deadlineMs) {
    // serving_ refuses a nested call made from inside the handler. False means no connection was
    // taken; true means one was accepted, even if it was then dropped without a reply.
    if (fd_ < 0 || serving_) return false;
    int conn = -1;
    do
        conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
    while (conn < 0 && errno == EINTR);
    if (conn < 0) return false;
    TFd c(conn);
    // A connection from another user is closed unanswered; its sender's recv then sees the end and
    // reports Closed.
    if (!PeerIsOwnUser(conn)) return true;
    TDecodeResult r = ReadFrame(conn, Clock::now() + std::chrono::milliseconds(deadlineMs));
    if (r.status != TDecodeStatus::Complete) return true;
    // A sender that gave up waiting (its request sat in the queue behind a long one, or the
    // window was stopped) has been told the request failed: it must not run now.
    if (r.frame.type != TFrameType::Probe && SenderGone(conn)) return true;
    std::int32_t reply = 0;
    if (r.frame.type == TFrameType::Probe) {
        // The reply carries the window kind, which ProbeWindow casts back to TWindowKind.
        reply = kind_;
    } else if (handler) {
        serving_ = true;
        try {
            reply = handler(r.frame);
        } catch (...) {
            reply = 0;
        }
        serving_ = false;
    }
    std::vector<std::uint8_t> out = EncodeReply(reply);
    // Four bytes always fit in a fresh socket's buffer; a sender that went away gets nothing.
    SendAll(conn, out.data(), out.size(), Clock::now() + std::chrono::milliseconds(deadlineMs));
    return true;
}

bool TCommandServer::WaitAndServe(const THandler& handler, int timeoutMs) {
    if (fd_ < 0) return false;
    if (!WaitFor(fd_, POLLIN, Clock::now() + std::chrono::milliseconds(timeoutMs))) return false;
    return ServeOne(handler);
}

int DefaultTimeoutMs(TFrameType type, std::int32_t code) {
    // For example SendPlayerCommand with code 502 and timeoutMs -1 waits up to 30000 ms; a probe
    // waits 500 ms, and other commands 5000 ms.
    if (type == TFrameType::Probe) return 500;
    if (type == TFrameType::Command && (code == 500 || code == 502)) return 30000;
    return 5000;
}

TSendResult SendFrameTo(const std::string& path, const TCommandFrame& frame, int timeoutMs) {
    TSendResult res;
    std::vector<std::uint8_t> bytes = EncodeFrame(frame);
    sockaddr_un addr{};
    // res is the default result, returned for every failure not classified below. addr is zeroed
    // and path must be shorter than sun_path, so the copied name keeps a terminating zero.
    if (bytes.empty() || path.size() >= sizeof addr.sun_path) return res;
    addr.sun_family = AF_UNIX;
    std::memcpy(addr.sun_path, path.c_str(), path.size());
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);

    TFd s(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (s.get() < 0) return res;
    for (;;) {
        if (::connect(s.get(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) break;
        int e = errno;
        if (e == EINTR) continue;
        // No socket file means no endpoint; a file that nothing listens on refuses the connection
        // and counts as stale.
        if (e == ENOENT) return {TSendStatus::NoEndpoint, 0};
        if (e == ECONNREFUSED) return {TSendStatus::Stale, 0};
        if (e == EINPROGRESS) {
            int soErr = 0;
            socklen_t len = sizeof soErr;
            // A pending connect is finished once writable, and SO_ERROR tells whether it
            // succeeded.
            if (!WaitFor(s.get(), POLLOUT, deadline)) return {TSendStatus::TimedOut, 0};
            if (::getsockopt(s.get(), SOL_SOCKET, SO_ERROR, &soErr, &len) != 0 || soErr != 0) return res;
            break;
        }
        // A full backlog: the player is busy with a long request; try again until the deadline.
        if (e == EAGAIN && MsLeft(deadline) > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        return e == EAGAIN ? TSendResult{TSendStatus::TimedOut, 0} : res;
    }
    // The peer is checked before any byte is sent, so a frame never reaches another user's socket.
    if (!PeerIsOwnUser(s.get())) return {TSendStatus::Foreign, 0};
    if (!SendAll(s.get(), bytes.data(), bytes.size(), deadline)) return {TSendStatus::Closed, 0};

    std::uint8_t reply[kReplySize];
    std::size_t have = 0;
    // Exactly kReplySize bytes are needed; an early close or a receive error is Closed, running
    // out of time is TimedOut.
    while (have < kReplySize) {
        ssize_t n = ::recv(s.get(), reply + have, kReplySize - have, 0);
        if (n > 0) {
            have += static_cast<std::size_t>(n);
            continue;
        }
        if (n == 0) return {TSendStatus::Closed, 0};
        if (errno == EINTR) continue;
        if (errno != EAGAIN && errno != EWOULDBLOCK) return {TSendStatus::Closed, 0};
        if (!WaitFor(s.get(), POLLIN, deadline)) return {TSendStatus::TimedOut, 0};
    }
    return {TSendStatus::Replied, DecodeReply(ByteView(reply, kReplySize))};
}

TSendResult SendFrame(std::uint32_t id, const TCommandFrame& frame, int timeoutMs) {
    std::string folder = RuntimeFolder();
    // Id 0 names no window and yields the default result without connecting.
    if (folder.empty() || id == 0) return {};
    return SendFrameTo(EndpointPath(folder, id), frame, timeoutMs);
}

std::int32_t SendPlayerCommand(std::uint32_t id, std::int32_t code, std::int32_t param, std::string_view payload,
                               int timeoutMs) {
    TCommandFrame f{TFrameType::Command, code, param, std::string(payload)};
    if (timeoutMs < 0) timeoutMs = DefaultTimeoutMs(f.type, code);
    return SendFrame(id, f, timeoutMs).reply;
}

TProbe ProbeWindow(std::uint32_t id, int timeoutMs) {
    TCommandFrame f{TFrameType::Probe, 0, 0, {}};
    if (timeoutMs < 0) timeoutMs = DefaultTimeoutMs(f.type, 0);
    TSendResult r = SendFrame(id, f, timeoutMs);
    // Only a missing or refusing endpoint counts as dead; time-outs, closed and foreign
    // connections give NoAnswer, so a busy player is not taken for gone.
    switch (r.status) {
    case TSendStatus::Replied:
        return {TProbeState::Alive, static_cast<TWindowKind>(r.reply)};
    case TSendStatus::NoEndpoint:
    case TSendStatus::Stale:
        return {TProbeState::Dead, wkNone};
    default:
        return {TProbeState::NoAnswer, wkNone};
    }
}

TLivePlayer FindLivePlayer(TInstanceRecord& record) {
    std::uint32_t id = record.PlayerWnd();
    if (id == 0) return {};
    TProbe p = ProbeWindow(id);
    // An alive or silent player is returned with its probe; only a dead one is cleared from the
    // record.
    if (p.state != TProbeState::Dead) return {id, p};
    record.ClearPlayerWnd(id);
    // Only a socket that nothing listens on is removed (a missing one needs nothing): a name
    // cannot be bound again while the stale file is there, so no new window can own it yet.
    std::string folder = RuntimeFolder();
    if (!folder.empty()) {
        std::string path = EndpointPath(folder, id);
        struct stat st {};
        // S_ISSOCK keeps other kinds of file from being removed, and a short second probe must
        // still find the socket stale right before the unlink.
        if (::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) &&
            SendFrameTo(path, {TFrameType::Probe, 0, 0, {}}, 100).status == TSendStatus::Stale)
            ::unlink(path.c_str());
    }
    return {};
}

} // namespace qv
