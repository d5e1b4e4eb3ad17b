/*
 * Exercises the local command channel end to end. Each test creates a TCommandServer in the
 * fixture's private runtime folder, serves it on a ServingThread with a handler (often a
 * Recorder), and drives it through SendFrame, SendPlayerCommand, ProbeWindow or raw sockets. The
 * cases check that replies travel back, that malformed or stalled input is dropped without
 * blocking the next sender, that each way of failing to reach a server yields reply 0 with a
 * status naming the cause, that dead endpoints are cleared from the instance record, and that
 * peers of another user are refused in both directions. Each server is declared before its
 * ServingThread, so the serving thread is joined before the server is destroyed.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fcntl.h>
#include <mutex>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ChannelFixture.h"
#include "platform/WindowIds.h"

namespace qv {
namespace {

using Clock = std::chrono::steady_clock;
using test::ServingThread;

// Opens a raw stream connection so a test can send arbitrary bytes past the frame encoder; a{}
// zeroes the address, so the copied path ends with a NUL. Returns -1 when connect fails.
int ConnectTo(const std::string& path) {
    int s = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size());
    if (::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        ::close(s);
        return -1;
    }
    return s;
}

// What came back on a raw connection: the bytes before the server closed it, or -1 when it was
// still open after waitMs.
int BytesBeforeClose(int s, int waitMs) {
    // Reads until recv returns 0 (the server closed) or fails. Each poll restarts its waitMs wait,
    // so the limit applies per read, not in total. Example: the server drops silently, so poll is
    // ready, recv gives 0, and the result is 0.
    int got = 0;
    for (;;) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, waitMs) <= 0) return -1;
        char buf[16];
        ssize_t n = ::recv(s, buf, sizeof buf, 0);
        if (n <= 0) return got;
        got += static_cast<int>(n);
    }
}

// A socket file that nothing listens on: what a killed player leaves behind.
std::uint32_t MakeStaleEndpoint(const std::string& folder) {
    // Binds a fresh endpoint and closes only its descriptor, so the socket file stays on disk but
    // refuses connections.
    std::optional<TEndpoint> ep = BindNewEndpoint(folder);
    EXPECT_TRUE(ep);
    ::close(ep->fd);
    return ep->id;
}

// The handler runs on the serving thread while the test calls Count, hence the mutex. Code 13
// throws to simulate a failing handler, code 500 replies 1, a ListerOp echoes its param, and
// anything else replies 0. Example: {ListerOp, 3, 55} replies 55.
struct Recorder {
    std::mutex m;
    std::vector<TCommandFrame> frames;
    std::int32_t operator()(const TCommandFrame& f) {
        std::lock_guard<std::mutex> l(m);
        frames.push_back(f);
        if (f.code == 13) throw std::runtime_error("a handler that fails");
        return f.code == 500 ? 1 : f.type == TFrameType::ListerOp ? f.param : 0;
    }
    std::size_t Count() {
        std::lock_guard<std::mutex> l(m);
        return frames.size();
    }
};

// Gives each test the fixture's private runtime folder and instance name.
class CommandChannel : public test::ChannelFixture {};

TEST_F(CommandChannel, RequestsReachTheHandlerAndItsReplyComesBack) {
    auto server = TCommandServer::Create(wkFullPlayer);
    ASSERT_TRUE(server);
    // The socket file sits in the fixture's runtime folder, named by the id's WindowIdText.
    EXPECT_EQ(server->Path(), folder_ + WindowIdText(server->Id()));
    EXPECT_NE(::fcntl(server->ListenFd(), F_GETFD) & FD_CLOEXEC, 0); // never inherited by a started program
    Recorder rec;
    ServingThread serving(*server, std::ref(rec));

    // A Probe is answered by the server itself with the kind passed to Create, so the recorder's
    // count must not move. The throwing code 13 still comes back as Replied, with 0.
    struct Case {
        TCommandFrame frame;
        std::int32_t reply;
        bool reachesHandler;
    } cases[] = {
        {{TFrameType::Command, 500, 0, "/m/\xE6\x9B\xB2 a.mp3"}, 1, true},
        {{TFrameType::Command, 9999, 0, ""}, 0, true},
        {{TFrameType::Command, 13, 0, ""}, 0, true}, // the handler throws: 0, the server goes on
        {{TFrameType::ListerOp, 3, 55, ""}, 55, true},
        {{TFrameType::Probe, 0, 0, ""}, wkFullPlayer, false},
    };
    for (const Case& c : cases) {
        std::size_t before = rec.Count();
        TSendResult r = SendFrame(server->Id(), c.frame, 5000);
        EXPECT_EQ(r.status, TSendStatus::Replied) << c.frame.code;
        EXPECT_EQ(r.reply, c.reply) << c.frame.code;
        // An ASSERT, so frames.back() below is read only when this frame actually arrived.
        ASSERT_EQ(rec.Count(), before + (c.reachesHandler ? 1 : 0));
        if (c.reachesHandler) {
            EXPECT_EQ(rec.frames.back(), c.frame);
        }
    }
    // The convenience wrappers take the same path: command 500 returns the handler's 1, and the
    // probe reports the kind passed to Create.
    EXPECT_EQ(SendPlayerCommand(server->Id(), 500, 0, "/x.mp3"), 1);
    EXPECT_EQ(ProbeWindow(server->Id()).kind, wkFullPlayer);
}

TEST_F(CommandChannel, BadOrStalledRequestsAreDroppedAndTheNextOneIsServed) {
    auto server = TCommandServer::Create(wkQuickView);
    ASSERT_TRUE(server);
    Recorder rec;
    ServingThread serving(*server, std::ref(rec));
    // Magic, then type 1, code 500, param 0 and length 0x7FFFFFFF as LE32 words: a complete header
    // that the server can refuse on its length alone.
    std::vector<std::uint8_t> tooLong;
    AppendBytes(tooLong, "QVC1");
    for (std::uint32_t v : {1u, 500u, 0u, 0x7FFFFFFFu})
        AppendLE32(tooLong, v);
    // Prefixes of this frame are sent below: 20 bytes is the header alone, and 22 cuts into the
    // payload.
    std::vector<std::uint8_t> valid = EncodeFrame({TFrameType::Command, 500, 0, "/a.mp3"});
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool closeAfter; // the sender closes its side; otherwise it stalls
    } cases[] = {
        {"bad magic", {'G', 'E', 'T', ' ', '/'}, false},
        {"length 2^31-1", tooLong, false},
        {"short, then closed", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 22), true},
        {"random bytes", {0xFF, 0x00, 0x13, 0x37}, true},
        {"stalled after the header", std::vector<std::uint8_t>(valid.begin(), valid.begin() + 20), false},
        {"stalled after two bytes", {'Q', 'V'}, false},
    };
    // For each bad connection a good request is sent at the same time from another thread and must
    // be answered with 1, so one stuck connection cannot hold the server beyond its frame
    // deadline.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int s = ConnectTo(server->Path());
        ASSERT_GE(s, 0);
        auto t0 = Clock::now();
        // MSG_NOSIGNAL makes a server that already hung up return an error here instead of raising
        // SIGPIPE in the test.
        ASSERT_EQ(::send(s, c.bytes.data(), c.bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(c.bytes.size()));
        // Half-closing still lets the test read, so BytesBeforeClose can observe the server's
        // close.
        if (c.closeAfter) ::shutdown(s, SHUT_WR);
        // A good request sent meanwhile is answered once the bad one is dropped.
        TSendResult good;
        std::thread other([&] { good = SendFrame(server->Id(), {TFrameType::Command, 500, 0, "/b.mp3"}, 5000); });
        // A result of -1 would mean the server kept the connection open for the full 3 s.
        EXPECT_EQ(BytesBeforeClose(s, 3000), 0); // dropped without a reply
        auto took = Clock::now() - t0;
        other.join();
        ::close(s);
        // The 2500 ms bound sits between the server's deadline and the 3000 ms read limit, so a
        // server that waits for the client to give up fails here.
        EXPECT_LT(took, std::chrono::milliseconds(2500)); // the frame deadline is 1 s
        EXPECT_EQ(good.status, TSendStatus::Replied);
        EXPECT_EQ(good.reply, 1);
    }
    // Only the good requests reached the handler.
    EXPECT_EQ(rec.Count(), std::size(cases));
}

// Four ways to fail: an id with no socket file, a socket file nothing listens on, a server that
// listens but is never served, and id 0. Each gives reply 0 with its own status, and ProbeWindow
// sorts them into Dead or NoAnswer.
TEST_F(CommandChannel, NoAnswerIsTheReplyZeroAndSaysWhy) {
    std::uint32_t stale = MakeStaleEndpoint(folder_);
    std::uint32_t missing = NewWindowId();
    auto silent = TCommandServer::Create(wkFullPlayer); // never served: a hung or stopped player
    ASSERT_TRUE(silent);
    struct Case {
        std::uint32_t id;
        TSendStatus status;
        TProbeState probe;
    } cases[] = {
        {missing, TSendStatus::NoEndpoint, TProbeState::Dead},
        {stale, TSendStatus::Stale, TProbeState::Dead},
        {silent->Id(), TSendStatus::TimedOut, TProbeState::NoAnswer},
        {0, TSendStatus::Failed, TProbeState::NoAnswer},
    };
    for (const Case& c : cases) {
        auto t0 = Clock::now();
        TSendResult r = SendFrame(c.id, {TFrameType::Command, 10, 0, ""}, 300);
        auto took = Clock::now() - t0;
        EXPECT_EQ(r.status, c.status) << c.id;
        EXPECT_EQ(r.reply, 0);
        EXPECT_LT(took, std::chrono::milliseconds(2000));
        // A TimedOut result must have waited nearly the full 300 ms, showing the sender gave the
        // server its whole budget rather than giving up early.
        if (c.status == TSendStatus::TimedOut) {
            EXPECT_GE(took, std::chrono::milliseconds(250));
        }
        EXPECT_EQ(ProbeWindow(c.id, 300).state, c.probe);
    }
    // A payload one byte over kFrameMaxPayload also ends in reply 0.
    EXPECT_TRUE(SendPlayerCommand(silent->Id(), 500, 0, std::string(kFrameMaxPayload + 1, 'x'), 300) == 0);
}

// The handler sleeps 1 s while the sender gives up after 250 ms, so the reply is written to a
// closed connection.
TEST_F(CommandChannel, AReplyToASenderThatLeftRaisesNoSignal) {
    auto server = TCommandServer::Create(wkFullPlayer);
    ASSERT_TRUE(server);
    std::atomic<int> handled{0};
    ServingThread serving(*server, [&](const TCommandFrame&) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1000));
        ++handled;
        return 1;
    });
    EXPECT_EQ(SendFrame(server->Id(), {TFrameType::Command, 8, 0, ""}, 250).status, TSendStatus::TimedOut);
    // The server writes its reply into a closed connection now; a SIGPIPE would end this process.
    // (On a machine so loaded that the server reads the request only after the sender left, it
    // drops the request instead, and nothing is written.)
    for (int i = 0; i < 500 && handled == 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The server still answers a probe, so the failed write did not stop its serving loop.
    EXPECT_EQ(ProbeWindow(server->Id()).state, TProbeState::Alive);
}

// FindLivePlayer probes the id stored in the record. A live one comes back with its probe and
// stays recorded. A stale or missing one yields id 0 and resets PlayerWnd to 0. The stale socket
// file is removed, while the live server's stays.
TEST_F(CommandChannel, ADeadPlayerIsClearedFromTheRecordAndItsEndpointRemoved) {
    auto record = TInstanceRecord::Open();
    ASSERT_TRUE(record);
    auto live = TCommandServer::Create(wkQuickView);
    ASSERT_TRUE(live);
    ServingThread serving(*live, [](const TCommandFrame&) { return 0; });

    record->SetPlayerWnd(live->Id());
    TLivePlayer found = FindLivePlayer(*record);
    EXPECT_EQ(found.id, live->Id());
    EXPECT_EQ(found.probe.state, TProbeState::Alive);
    EXPECT_EQ(found.probe.kind, wkQuickView);
    EXPECT_EQ(record->PlayerWnd(), live->Id());

    std::uint32_t stale = MakeStaleEndpoint(folder_);
    std::uint32_t missing = NewWindowId();
    for (std::uint32_t dead : {stale, missing}) {
        record->SetPlayerWnd(dead);
        EXPECT_EQ(FindLivePlayer(*record).id, 0u);
        EXPECT_EQ(record->PlayerWnd(), 0u);
    }
    struct stat st {};
    EXPECT_NE(::lstat(EndpointPath(folder_, stale).c_str(), &st), 0); // the stale socket is gone
    EXPECT_EQ(::lstat(live->Path().c_str(), &st), 0);
}

// Another socket is bound at the server's path before the server is destroyed; the path must still
// exist afterwards, so closing does not unlink a socket file it no longer owns.
TEST_F(CommandChannel, ClosingLeavesAnEndpointThatIsNoLongerOurs) {
    auto server = TCommandServer::Create(wkLister);
    ASSERT_TRUE(server);
    std::string path = server->Path();
    ::unlink(path.c_str());
    int other = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::memcpy(a.sun_path, path.c_str(), path.size());
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    server.reset();
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0);
    ::close(other);
    ::unlink(path.c_str());
}

// Runs body in a child process as the user "nobody"; its exit status.
template <class F> int AsNobody(F body) {
    // The group is dropped before the user, since a process that has left root can no longer
    // change its group. Exit 90 marks a failed switch and 99 a child that did not exit normally;
    // both differ from the expected 0.
    pid_t pid = ::fork();
    if (pid == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(90);
        ::_exit(body());
    }
    int st = 0;
    ::waitpid(pid, &st, 0);
    return WIFEXITED(st) ? WEXITSTATUS(st) : 99;
}

// Skipped unless root, since switching identity needs it. First a foreign user connects with every
// permission opened up; the server must close without a reply and the recorder must stay empty.
// Then a foreign user's socket must make SendFrameTo report Foreign.
TEST_F(CommandChannel, PeersOfAnotherUserAreRefusedBothWays) {
    if (::geteuid() != 0) GTEST_SKIP() << "acting as another user needs root";
    auto server = TCommandServer::Create(wkFullPlayer);
    ASSERT_TRUE(server);
    Recorder rec;
    ServingThread serving(*server, std::ref(rec));
    // Let the other user reach the socket at all: only the credential check stands in its way.
    ::chmod(tmp_.path().c_str(), 0755);
    ::chmod(tmp_.file("run").c_str(), 0755);
    ::chmod(folder_.c_str(), 0755);
    ::chmod(server->Path().c_str(), 0777);
    std::vector<std::uint8_t> frame = EncodeFrame({TFrameType::Command, 500, 0, "/evil.mp3"});
    int status = AsNobody([&] {
        int s = ConnectTo(server->Path());
        if (s < 0) return 2;
        // The server may hang up before the frame is even sent: that is a refusal too.
        if (::send(s, frame.data(), frame.size(), MSG_NOSIGNAL) != static_cast<ssize_t>(frame.size())) return 0;
        // Gives 0 only when the server closed with no reply bytes; a reply, or a connection still
        // open after 3 s, gives 1.
        return BytesBeforeClose(s, 3000) == 0 ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(rec.Count(), 0u);

    // And a sender talks to no server of another user: one listens in a folder anyone may use.
    std::string open = tmp_.dir("open");
    ::chmod(open.c_str(), 0777);
    std::string path = open + "/foreign";
    // The pipe holds the parent until the child's socket listens; otherwise SendFrameTo could find
    // no socket and report another status. Because the parent closes its write end, a child that
    // dies before writing makes the read return 0 and fail the assert instead of blocking.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) ::_exit(90);
        int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::memcpy(a.sun_path, path.c_str(), path.size());
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 4) != 0) ::_exit(91);
        (void)!::write(ready[1], "r", 1);
        ::sleep(5);
        ::_exit(0);
    }
    ::close(ready[1]);
    char r;
    ASSERT_EQ(::read(ready[0], &r, 1), 1);
    ::close(ready[0]);
    EXPECT_EQ(SendFrameTo(path, {TFrameType::Command, 500, 0, "/a.mp3"}, 1000).status, TSendStatus::Foreign);
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
}

} // namespace
} // namespace qv
