// The file size the media information readers store: the low 32 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace qv {

// The low 32 bits of the size of the first file (in name order) that matches fileName, whose name
// part may hold the wildcards "*" and "?" (ASCII letter case ignored, "*.*" matches every name); 0
// when nothing matches. A name without wildcards is taken literally, brackets and all.
std::uint32_t FileSizeLow(const std::string& fileName);

// Whether name matches a pattern of "*" (any run of characters) and "?" (one character).
bool WildcardMatch(std::string_view pattern, std::string_view name);

} // namespace qv
