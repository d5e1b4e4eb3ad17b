// The instance record: the 316-byte TInstanceRecord through which every copy of the player, in
// every process of one user on one desktop, finds the one running player.
//
// It lives in POSIX shared memory named after the user and the desktop ("/QUORVISTA-<uid>-<desk>"),
// created zero-filled (a fresh record reads as pmInLister with no window). Unlike a Windows
// mapping it outlives every process that used it, so a window id left behind by a player that
// died must be detected by its owner's readers (the command channel's probe) and cleared.
//
// Layout (little-endian, byte offsets):
//   0   4   PlayerWnd        window id of the current player (full or quick view), 0 when none
//   4   256 FileName         length byte (0..255) + that many bytes of UTF-8, no NUL
//   260 4   ListerWnd        window id of the viewer the library hid, 0 when none
//   264 44  ListerPlacement  that viewer's placement before it was hidden (eleven int32)
//   308 4   Reserved         0; non-zero makes the library skip its host-exit work
//   312 1   Mode             TPlayerMode of the window in PlayerWnd
//   313 3   padding          0
//
// Fields are read and written one by one in little-endian; PlayerWnd and ListerWnd (and Mode and
// Reserved, which cost nothing more) through atomic operations on the shared bytes, so that a
// window clears only its own id (compare-and-clear) and never another player's that replaced it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/Bytes.h"

namespace qv {

constexpr std::size_t kInstanceRecordSize = 316;

namespace irec {
constexpr std::size_t kPlayerWnd = 0;
constexpr std::size_t kFileName = 4;
constexpr std::size_t kFileNameMax = 255;
constexpr std::size_t kListerWnd = 260;
constexpr std::size_t kListerPlacement = 264;
constexpr std::size_t kPlacementSize = 44;
constexpr std::size_t kReserved = 308;
constexpr std::size_t kMode = 312;
} // namespace irec

enum TPlayerMode : std::uint8_t {
    pmInLister = 0,   // full player opened for a viewer of the file manager
    pmQuickView = 1,  // quick view embedded in the file manager's panel
    pmStandalone = 2, // full player started by the launcher
};

struct TPoint32 {
    std::int32_t x = 0, y = 0;
    bool operator==(const TPoint32&) const = default;
};
struct TRect32 {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const TRect32&) const = default;
};
// The viewer's placement in the layout of Windows' WINDOWPLACEMENT (length, flags, showCmd,
// ptMinPosition, ptMaxPosition, rcNormalPosition).
struct TWindowPlacement {
    std::int32_t length = 0, flags = 0, showCmd = 0;
    TPoint32 ptMinPosition, ptMaxPosition;
    TRect32 rcNormalPosition;
    bool operator==(const TWindowPlacement&) const = default;
};

// The record's fields as plain values.
struct TInstanceFields {
    std::uint32_t playerWnd = 0;
    std::string fileName;
    std::uint32_t listerWnd = 0;
    TWindowPlacement listerPlacement;
    std::uint32_t reserved = 0;
    std::uint8_t mode = pmInLister; // kept as stored: a value outside TPlayerMode is not hidden
    bool operator==(const TInstanceFields&) const = default;
};

// Reads a record image field by field; bytes missing from a short image read as 0.
TInstanceFields ReadInstanceFields(ByteView bytes);
// Writes a whole image; the file name is cut to 255 bytes at a UTF-8 character boundary.
std::array<std::uint8_t, kInstanceRecordSize> WriteInstanceFields(const TInstanceFields& f);

// What tells one desktop from another: $QV_INSTANCE when set (tests), else the X display (its
// screen number dropped: ":0.0" is ":0"), else the Wayland display, else "console". Characters
// other than letters, digits, '.', '-' and '_' become '_'; at most 64 characters.
std::string InstanceKey();
// "/QUORVISTA-<uid>-<key>": the record of this user on this desktop.
std::string InstanceRecordName();

// The record mapped into this process. Opening checks that the shared memory object is the
// user's own: not a symbolic link, owned by the effective user, no group or other permission
// bits, and of the record's size (an empty object just created is given that size; any other
// size is refused, since mapping past the end of a shorter object would end the process with
// SIGBUS on the first access).
class TInstanceRecord {
public:
    // The record of this user and desktop (InstanceRecordName), created when missing.
    static std::unique_ptr<TInstanceRecord> Open(std::string* error = nullptr);
    static std::unique_ptr<TInstanceRecord> OpenNamed(const std::string& name, std::string* error = nullptr);
    ~TInstanceRecord();
    TInstanceRecord(const TInstanceRecord&) = delete;
    TInstanceRecord& operator=(const TInstanceRecord&) = delete;

    const std::string& Name() const { return name_; }

    std::uint32_t PlayerWnd() const;
    void SetPlayerWnd(std::uint32_t id);
    // Sets PlayerWnd to id only when it still holds expected; true when it did.
    bool ReplacePlayerWnd(std::uint32_t expected, std::uint32_t id);
    // Clears PlayerWnd only when it still holds own; true when it did.
    bool ClearPlayerWnd(std::uint32_t own) { return own != 0 && ReplacePlayerWnd(own, 0); }

    std::uint32_t ListerWnd() const;
    void SetListerWnd(std::uint32_t id);
    bool ReplaceListerWnd(std::uint32_t expected, std::uint32_t id);
    bool ClearListerWnd(std::uint32_t own) { return own != 0 && ReplaceListerWnd(own, 0); }

    // The file name is informational only: requests carry the full name themselves. A name longer
    // than 255 bytes is cut before the last whole UTF-8 character that fits.
    std::string FileName() const;
    void SetFileName(std::string_view name);

    TWindowPlacement ListerPlacement() const;
    void SetListerPlacement(const TWindowPlacement& p);

    std::uint32_t Reserved() const;
    void SetReserved(std::uint32_t v);

    std::uint8_t Mode() const;
    void SetMode(TPlayerMode m);

    // A copy of the whole record, field by field.
    TInstanceFields Snapshot() const;

private:
    TInstanceRecord(std::string name, std::uint8_t* base) : name_(std::move(name)), base_(base) {}
    std::string name_;
    std::uint8_t* base_;
};

// Removes the shared memory object (tests, and a user clearing a refused record).
bool UnlinkInstanceRecord(const std::string& name);

} // namespace qv
