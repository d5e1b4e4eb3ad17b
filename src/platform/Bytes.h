// Byte-order helpers for every reader and writer of a byte-exact format (the instance record,
// the information record, RIFF chunks, ID3 frames, ...). Formats are always read and written
// field by field through these, never by casting a struct over bytes.
//
// Reads through ByteView are bounds-checked: a field that does not lie wholly inside the view
// reads as 0. Callers that must tell "0" from "missing" ask has() first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qv {

class ByteView {
public:
    ByteView() = default;
    ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    ByteView(std::span<const std::uint8_t> s) : data_(s.data()), size_(s.size()) {}
    ByteView(const std::vector<std::uint8_t>& v) : data_(v.data()), size_(v.size()) {}
    explicit ByteView(std::string_view s)
        : data_(reinterpret_cast<const std::uint8_t*>(s.data())), size_(s.size()) {}

    const std::uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }

    // True when [off, off + n) lies inside the view (overflow-safe).
    bool has(std::size_t off, std::size_t n) const { return off <= size_ && n <= size_ - off; }

    // The bytes [off, off + n) clipped to the view.
    ByteView sub(std::size_t off, std::size_t n = SIZE_MAX) const {
        if (off > size_) return {};
        return {data_ + off, n < size_ - off ? n : size_ - off};
    }

    std::uint8_t u8(std::size_t off) const { return has(off, 1) ? data_[off] : 0; }
    std::uint16_t le16(std::size_t off) const { return static_cast<std::uint16_t>(le(off, 2)); }
    std::uint32_t le32(std::size_t off) const { return static_cast<std::uint32_t>(le(off, 4)); }
    std::int32_t les32(std::size_t off) const { return static_cast<std::int32_t>(le32(off)); }
    std::uint64_t le64(std::size_t off) const { return le(off, 8); }
    std::uint16_t be16(std::size_t off) const { return static_cast<std::uint16_t>(be(off, 2)); }
    std::uint32_t be24(std::size_t off) const { return static_cast<std::uint32_t>(be(off, 3)); }
    std::uint32_t be32(std::size_t off) const { return static_cast<std::uint32_t>(be(off, 4)); }
    std::uint64_t be64(std::size_t off) const { return be(off, 8); }

    // A 28-bit integer stored as four 7-bit groups (ID3v2 sizes).
    std::uint32_t synchsafe32(std::size_t off) const {
        if (!has(off, 4)) return 0;
        return (std::uint32_t(data_[off] & 0x7F) << 21) | (std::uint32_t(data_[off + 1] & 0x7F) << 14) |
               (std::uint32_t(data_[off + 2] & 0x7F) << 7) | std::uint32_t(data_[off + 3] & 0x7F);
    }

    // IEEE 754 double stored little-endian.
    double leDouble(std::size_t off) const {
        std::uint64_t bits = le64(off);
        double d;
        std::memcpy(&d, &bits, sizeof d);
        return d;
    }

    // Four bytes as a four-character code text ("RIFF", "LIST"); empty when out of bounds.
    std::string fourcc(std::size_t off) const {
        return has(off, 4) ? std::string(reinterpret_cast<const char*>(data_ + off), 4) : std::string();
    }
    bool matches(std::size_t off, std::string_view text) const {
        return has(off, text.size()) && std::memcmp(data_ + off, text.data(), text.size()) == 0;
    }

private:
    std::uint64_t le(std::size_t off, std::size_t n) const {
        if (!has(off, n)) return 0;
        std::uint64_t v = 0;
        for (std::size_t i = n; i-- > 0;)
            v = (v << 8) | data_[off + i];
        return v;
    }
    std::uint64_t be(std::size_t off, std::size_t n) const {
        if (!has(off, n)) return 0;
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < n; ++i)
            v = (v << 8) | data_[off + i];
        return v;
    }

    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

// Writers into a fixed buffer: they return false and write nothing when the field does not fit.
inline bool PutLE(std::span<std::uint8_t> b, std::size_t off, std::uint64_t v, std::size_t n) {
    if (off > b.size() || n > b.size() - off) return false;
    for (std::size_t i = 0; i < n; ++i)
        b[off + i] = static_cast<std::uint8_t>(v >> (8 * i));
    return true;
}
inline bool PutLE16(std::span<std::uint8_t> b, std::size_t off, std::uint16_t v) {
    return PutLE(b, off, v, 2);
}
inline bool PutLE32(std::span<std::uint8_t> b, std::size_t off, std::uint32_t v) {
    return PutLE(b, off, v, 4);
}
inline bool PutLE64(std::span<std::uint8_t> b, std::size_t off, std::uint64_t v) {
    return PutLE(b, off, v, 8);
}
inline bool PutLEDouble(std::span<std::uint8_t> b, std::size_t off, double d) {
    std::uint64_t bits;
    std::memcpy(&bits, &d, sizeof bits);
    return PutLE64(b, off, bits);
}

// Appenders for building a byte stream (chunks, records sent over a socket).
inline void AppendLE(std::vector<std::uint8_t>& out, std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
inline void AppendLE16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    AppendLE(out, v, 2);
}
inline void AppendLE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    AppendLE(out, v, 4);
}
inline void AppendLE64(std::vector<std::uint8_t>& out, std::uint64_t v) {
    AppendLE(out, v, 8);
}
inline void AppendBytes(std::vector<std::uint8_t>& out, std::string_view s) {
    out.insert(out.end(), s.begin(), s.end());
}

} // namespace qv
