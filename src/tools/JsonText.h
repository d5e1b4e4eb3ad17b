// JSON strings of the command-line tools. A Linux file name is bytes, JSON is Unicode text: a
// byte that is not part of valid UTF-8 is written as the lone surrogate U+DC00 + byte
// (\udc80 .. \udcff), the convention of Python's "surrogateescape", so that os.fsencode gives the
// name's bytes back and a script can open the file again.
#pragma once

#include <string>
#include <string_view>

namespace qv {

// Appends s as a JSON string, quotes included.
void AppendJsonString(std::string& out, std::string_view s);

} // namespace qv
