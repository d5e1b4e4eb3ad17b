// The per-user store that stands for the registry values the player reads and writes:
// $XDG_CONFIG_HOME/Palverton/registry.ini, one section per key path
// ("[Software\Palverton\Quorvista]"), one ini key per value; numbers as decimal text.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace qv::reg {

inline constexpr std::string_view kQuorvistaKey = "Software\\Palverton\\Quorvista";
inline constexpr std::string_view kFennrowKey = "Software\\Palverton\\Fennrow";
inline constexpr std::string_view kTotalCommanderKey = "Software\\Ghisler\\Total Commander";

std::string StoreFile();

// A number value; nullopt when missing or not a number (a value of another type).
std::optional<std::uint32_t> ReadDword(std::string_view keyPath, std::string_view name);
// A text value; nullopt when missing.
std::optional<std::string> ReadString(std::string_view keyPath, std::string_view name);
bool WriteDword(std::string_view keyPath, std::string_view name, std::uint32_t value);
bool WriteString(std::string_view keyPath, std::string_view name, std::string_view value);

} // namespace qv::reg
