/*
 * Makes random non-zero 32-bit window ids, writes them as eight hex digits and binds a listening
 * UNIX socket named after a fresh id. BindNewEndpoint draws ids from NewWindowId and names them
 * with EndpointPath, so a successful bind is what reserves an id.
 */
#include "platform/WindowIds.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace qv {

std::uint32_t NewWindowId() {
    for (;;) {
        std::uint32_t id = 0;
        // A short read, a failed call or a zero id all lead to another draw.
        if (::getrandom(&id, sizeof id, 0) == static_cast<ssize_t>(sizeof id) && id != 0) return id;
    }
}

std::string WindowIdText(std::uint32_t id) {
    char buf[9];
    std::snprintf(buf, sizeof buf, "%08x", static_cast<unsigned>(id));
    return buf;
}

std::string EndpointPath(const std::string& folder, std::uint32_t id) {
    return folder + WindowIdText(id);
}

std::optional<TEndpoint> BindNewEndpoint(const std::string& folder, std::string* error) {
    sockaddr_un addr{};
    // The name is folder plus eight hex digits, and sun_path must still hold its terminating NUL
    // after them.
    if (folder.size() + 8 >= sizeof addr.sun_path) {
        if (error) *error = "the player's folder " + folder + " has too long a name for a socket";
        return std::nullopt;
    }
    int lastErr = 0;
    // Only EADDRINUSE (a taken name) leads to another id, at most 32 times; any other failure ends
    // the loop with its errno kept for the message.
    for (int attempt = 0; attempt < 32; ++attempt) {
        TEndpoint ep;
        ep.id = NewWindowId();
        ep.path = EndpointPath(folder, ep.id);
        ep.fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        if (ep.fd < 0) {
            lastErr = errno;
            break;
        }
        addr.sun_family = AF_UNIX;
        std::memset(addr.sun_path, 0, sizeof addr.sun_path);
        std::memcpy(addr.sun_path, ep.path.c_str(), ep.path.size());
        if (::bind(ep.fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
            if (::listen(ep.fd, 64) == 0) return ep;
            // The socket file just bound is removed, so its name does not stay behind after the
            // failure.
            lastErr = errno;
            ::unlink(ep.path.c_str());
            ::close(ep.fd);
            break;
        }
        lastErr = errno;
        ::close(ep.fd);
        if (lastErr != EADDRINUSE) break;
    }
    if (error) *error = "no command endpoint can be made in " + folder + ": " + std::strerror(lastErr);
    return std::nullopt;
}

} // namespace qv
