// The data behind the codec names: two constant tables sorted by key, so that a lookup is one
// binary search with no allocation.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace qv {

struct CodecName {
    std::uint32_t key;
    std::string_view text;
};

inline constexpr std::size_t kFourCCNameCount = 331;
inline constexpr std::size_t kWaveFormatNameCount = 149;

template <std::size_t N> constexpr bool IsSortedByKey(const std::array<CodecName, N>& table) {
    for (std::size_t i = 1; i < N; ++i)
        if (table[i - 1].key >= table[i].key) return false;
    return true;
}

// FourCC keys: the four code bytes, the first character in the low byte.
const std::array<CodecName, kFourCCNameCount>& FourCCNames();
// Registered WAVE format tags.
const std::array<CodecName, kWaveFormatNameCount>& WaveFormatNames();

} // namespace qv
