// Ini ("profile") files with the rules the player's settings were written for:
//  - section and key names compare without ASCII letter case; the first match wins;
//  - values are trimmed, and a value in a pair of matching quotes ("..." or '...') is read
//    without them; a read returns at most 2047 bytes (never half a UTF-8 character);
//  - integers read like the profile-int function: optional sign and leading digits ("abc" is 0,
//    an empty value gives the default);
//  - a write keeps every other line, comment and the order of the file, creates the file when
//    missing, and replaces it atomically;
//  - every read sees what another process wrote before it: parsed files are cached only while
//    their inode, size and modification time stay the same.
// Lines starting with ';' or '#' are comments; CR LF, LF and CR alone end a line. Text is UTF-8; a
// leading byte-order mark is skipped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qv::ini {

constexpr std::size_t kMaxValueLength = 2047;

// The value of key in section, or nullopt when the file, the section or the key is missing.
std::optional<std::string> ReadValue(const std::string& file, std::string_view section, std::string_view key);

std::string ReadString(const std::string& file, std::string_view section, std::string_view key,
                       std::string_view def);
int ReadInt(const std::string& file, std::string_view section, std::string_view key, int def);

// The integer reading of a value text (sign and leading digits; 0 when there are none;
// wraps like a 32-bit integer).
int ProfileInt(std::string_view text);

// Sets key=value (CR and LF in value become spaces so that a value can never start a line).
bool WriteString(const std::string& file, std::string_view section, std::string_view key,
                 std::string_view value);
// Sets several keys of one section in a single write (each as WriteString would).
bool WriteStrings(const std::string& file, std::string_view section,
                  const std::vector<std::pair<std::string, std::string>>& entries);
bool DeleteKey(const std::string& file, std::string_view section, std::string_view key);
// Removes the section with all its lines (every occurrence of its header).
bool EraseSection(const std::string& file, std::string_view section);
// Replaces the whole section by these key=value lines in one write (the section goes where its
// first occurrence was, or to the end of the file).
bool ReplaceSection(const std::string& file, std::string_view section,
                    const std::vector<std::pair<std::string, std::string>>& entries);

// A value as a read gives it: without a pair of matching quotes ("..." or '...') around it, as the
// profile functions give it (translators quote texts to keep their leading or trailing spaces).
std::string_view Unquote(std::string_view value);

// The key=value lines of a section in file order (keys and values trimmed, quotes kept: callers
// that want a value as ReadValue gives it pass it through Unquote).
std::vector<std::pair<std::string, std::string>> ReadSection(const std::string& file,
                                                             std::string_view section);
// The section names in file order.
std::vector<std::string> SectionNames(const std::string& file);

} // namespace qv::ini
