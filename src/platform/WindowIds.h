// Window ids: the 32-bit numbers that stand for window handles in the instance record
// (PlayerWnd, ListerWnd). An id is random and never 0, and it is unique because it is the name
// of the window's command endpoint: an id is only taken by binding "<folder>/<8 hex digits>",
// which fails while any other window holds the same name.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// A random id (from the kernel's generator), never 0.
std::uint32_t NewWindowId();
// The id as eight lower-case hexadecimal digits ("0000002a").
std::string WindowIdText(std::uint32_t id);
// The endpoint of id in folder (a folder with a trailing "/").
std::string EndpointPath(const std::string& folder, std::uint32_t id);

// A listening UNIX stream socket under a fresh id: non-blocking, close-on-exec.
struct TEndpoint {
    std::uint32_t id = 0;
    int fd = -1;
    std::string path;
};
// Binds an endpoint in folder (which the caller has checked, RuntimeFolder). A name already taken
// (another window's, or one left by a process that died) is passed over for another id; such a
// stale name is removed by whoever finds it dead through the record, never here, so that a name
// bound a moment ago but not yet listening is never taken away from its window.
std::optional<TEndpoint> BindNewEndpoint(const std::string& folder, std::string* error = nullptr);

} // namespace qv
