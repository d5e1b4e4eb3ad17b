/*
 * Reads and writes the RIFF INFO text items of an AVI file, and keeps the field table, error
 * texts, permission steps, text conversions, value history and journal path that go with them.
 * Reading walks the chunks of the first RIFF form, passes movie lists whole and takes each known
 * item into its slot of the tag table. Writing runs under one exclusive lock on the open file. It
 * first undoes any interrupted earlier write from its journal, then rebuilds the header part and
 * the tail behind the movie list around a fresh INFO list. The bytes it will overwrite go into a
 * journal before anything is written; it then writes, truncates and syncs, and removes the
 * journal. The write hook, when set, is told of each step.
 */
#include "mediainfo/AVITag.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <optional>
#include <span>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/APIIni.h"
#include "config/Language.h"
#include "mediainfo/AVITagJournal.h"
#include "mediainfo/AVITagWalk.h"
#include "platform/Bytes.h"
#include "platform/FileHandle.h"
#include "platform/FileSys.h"
#include "platform/TextCodec.h"

namespace qv {

namespace {

// A field's position in this table is its slot in the tag table, and BuildInfoList writes the
// items in this order. The last flag marks fields whose entered values are remembered in the
// history file. The lower-case name, upper-cased, names that field's section there, and the number
// goes to LangText for the label.
constexpr std::array<InfoTagField, kInfoTagCount> kFields{{
    {"INAM", 4500, "ed_name", false},         {"IWRI", 4501, "ed_scriptwriter", false},
    {"IART", 4502, "ed_director", false},     {"IPRD", 4503, "ed_product", false},
    {"ICRD", 4504, "ed_creationdate", false}, {"ISTD", 4505, "ed_studio", false},
    {"ISTR", 4506, "ed_starring", false},     {"IGNR", 4507, "ed_genre", true},
    {"ISBJ", 4508, "ed_subject", false},      {"IRTD", 4509, "ed_rated", false},
    {"ICOP", 4510, "ed_copyright", true},     {"ILNG", 4511, "ed_language", true},
    {"IKEY", 4512, "ed_keywords", false},     {"IPRT", 4513, "ed_part", false},
    {"IFRM", 4514, "ed_partfrom", false},     {"ICMT", 4515, "ed_comment", false},
    {"ISFT", 4516, "ed_software", false},     {"IDIT", 4517, "ed_digitdate", false},
    {"IWEB", 4518, "ed_internet", false},     {"ICMS", 4519, "ed_comissioned", true},
    {"IENG", 4520, "ed_enginer", false},      {"ITCH", 4521, "ed_encoder", true},
    {"ISRF", 4522, "ed_sourceform", true},    {"IMED", 4523, "ed_media", true},
    {"ISRC", 4524, "ed_source", true},        {"IARL", 4525, "ed_archivlocation", true},
    {"ICRP", 4526, "ed_croped", false},       {"ISHP", 4527, "ed_sharp", false},
    {"IDIM", 4528, "ed_dimensions", false},   {"ILGT", 4529, "ed_lighting", false},
    {"IDPI", 4530, "ed_dpi", false},          {"IPLT", 4531, "ed_pallete", false},
    {"IMUS", 4532, "ed_composer", false},     {"ICDS", 4533, "ed_costume_des", false},
    {"ICNT", 4534, "ed_country", true},       {"IDST", 4535, "ed_distributor", true},
    {"IEDT", 4536, "ed_editor", false},       {"ISGN", 4537, "ed_genre2", true},
    {"IPRO", 4538, "ed_producer", false},     {"IPDS", 4539, "ed_production_des", false},
}};

// Holds the remembered values of the fields flagged for history, one section per field.
constexpr std::string_view kHistoryFile = "tag_avi.cfg";

// An item longer than the chunk buffer would not be read back, so texts are cut to fit it.
constexpr std::size_t kMaxItemText = avitag::kChunkBuffer - 1;

// Null unless SetAviTagWriteHook set it; AviTagStep calls it after each write step.
void (*g_writeHook)(AviTagWriteStep) = nullptr;


// The text ends at the first zero byte, so the terminator and pad byte are dropped: "Abc\0\0" with
// n 5 gives "Abc". The bytes are then taken as UTF-8 or Latin-1.
std::string ItemText(const std::uint8_t* p, std::size_t n) {
    std::size_t len = 0;
    while (len < n && p[len] != 0)
        ++len;
    return Utf8OrLatin1(std::string_view(reinterpret_cast<const char*>(p), len));
}

// Fills only the slots whose identifier the walk meets and leaves the others as they were. A
// header size of 1000 gives riffEnd 1008; in a 900-byte file that ends the read with
// itRiffSizeTooBig.
int ReadTags(avitag::FileReader& file, TINFO_tags& tags) {
    const std::uint64_t fileSize = file.size();
    std::uint8_t hdr[12];
    if (!file.read(0, hdr, 8)) return itReadError;
    if (!ByteView(hdr, 8).matches(0, "RIFF")) return itNotRiff;
    std::uint64_t riffEnd = std::uint64_t(ByteView(hdr, 8).le32(4)) + 8;
    if (riffEnd > fileSize) return itRiffSizeTooBig;
    if (!file.read(8, hdr, 4)) return itReadError;
    if (!ByteView(hdr, 4).matches(0, "AVI ")) return itNotAvi;
    // A size that holds no chunk at all (0 from a muxer that never came back to it) is no size:
    // the form ends with the file, as the writer takes it.
    if (riffEnd <= 12) riffEnd = fileSize;

    std::vector<std::uint8_t> buf(avitag::kChunkBuffer);
    bool faulty = false;
    std::uint64_t pos = 12;
    while (pos < fileSize && pos < riffEnd) {
        if (!file.read(pos, hdr, 8)) {
            faulty = true;
            break;
        }
        ByteView h(hdr, 8);
        const std::string id = h.fourcc(0);
        const std::uint64_t rawSize = h.le32(4);
        // Chunks are padded to even length: a size field of 5 is passed as 6 bytes.
        const std::uint64_t size = rawSize + (rawSize & 1);
        pos += 8;
        // A list is walked into by stepping only past its 12-byte header, so its first sub-chunk
        // is read next. A movie list is then passed whole: size 1000 passes the 4 type bytes, then
        // 996.
        if (id == "LIST") {
            if (!file.read(pos, hdr + 8, 4)) {
                faulty = true;
                break;
            }
            pos += 4;
            if (ByteView(hdr, 12).matches(8, "movi") && size >= 4) pos += size - 4;
        } else if (id == "JUNK") {
            // Filler that runs past the end of the file is as damaged as any other chunk that does.
            if (size > (pos <= fileSize ? fileSize - pos : 0) + 1) faulty = true;
            pos += size;
        } else {
            const std::uint64_t left = pos <= fileSize ? fileSize - pos : 0;
            // The pad byte alone may lie past the end of the file: with 5 bytes left, a size field
            // of 5 (padded to 6) is still read, taking 5 bytes. A zero size is counted as damage.
            if (size > 0 && size <= left + 1) {
                // Chunks larger than the buffer are passed unread.
                if (size <= avitag::kChunkBuffer) {
                    const std::size_t n = static_cast<std::size_t>(rawSize < left ? rawSize : left);
                    if (!file.read(pos, buf.data(), n)) {
                        faulty = true;
                    } else if (int i = InfoTagIndex(id); i >= 0) {
                        tags.items[static_cast<std::size_t>(i)] = ItemText(buf.data(), n);
                    }
                }
                pos += size;
            } else {
                faulty = true;
            }
        }
        // A chunk that runs past the RIFF size (the movie list of a muxer that never came back to
        // that size) proves the size wrong: the form then ends with the file, as the writer takes it.
        if (pos > riffEnd) riffEnd = fileSize;
    }
    // Items read before any damage stay in the tag table even when itBadStructure is returned.
    return faulty ? itBadStructure : itOk;
}

// Zero characters are dropped and each text is cut at a UTF-8 boundary to fit the chunk buffer;
// empty texts are left out. "Abcd" gives size 5 (with its terminator) and takes 14 bytes with its
// header and pad byte. With no items the result is empty, not an empty list.
std::vector<std::uint8_t> BuildInfoList(const TINFO_tags& tags) {
    std::vector<std::uint8_t> list;
    AppendBytes(list, "LIST");
    AppendLE32(list, 0);
    AppendBytes(list, "INFO");
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        std::string text;
        for (char c : tags.items[i])
            if (c != '\0') text.push_back(c);
        text.resize(Utf8CutLength(text, kMaxItemText));
        if (text.empty()) continue;
        const std::uint32_t size = static_cast<std::uint32_t>(text.size() + 1);
        AppendBytes(list, kFields[i].id);
        AppendLE32(list, size);
        AppendBytes(list, text);
        list.push_back(0);
        if (size & 1) list.push_back(0);
    }
    if (list.size() == 12) return {};
    PutLE32(std::span(list), 4, static_cast<std::uint32_t>(list.size() - 8));
    return list;
}

// The total counts the 8-byte header and must be at least 8: 20 gives the header and 12 zero
// bytes.
void AppendJunk(std::vector<std::uint8_t>& out, std::uint64_t total) {
    AppendBytes(out, "JUNK");
    AppendLE32(out, static_cast<std::uint32_t>(total - 8));
    out.resize(out.size() + static_cast<std::size_t>(total - 8), 0);
}

// The caller holds the exclusive lock. The header part up to the movie list keeps its length, and
// the movie list is never moved. The INFO list goes in front of it when it fits, otherwise into
// the tail rebuilt behind the movie list.
int WriteLocked(const std::string& fileName, int fd, const TINFO_tags& tags) {
    using namespace avitag;
    struct stat st;
    if (::fstat(fd, &st) != 0) return itReadError;
    const std::uint64_t fileSize = static_cast<std::uint64_t>(st.st_size);
    FileReader file(fd, fileSize);
    std::uint8_t hdr[12];
    if (!file.read(0, hdr, 8)) return itReadError;
    if (!ByteView(hdr, 8).matches(0, "RIFF")) return itNotRiff;
    const std::uint64_t riffSize = ByteView(hdr, 8).le32(4);
    if (!file.read(8, hdr, 4)) return itReadError;
    if (!ByteView(hdr, 4).matches(0, "AVI ")) return itNotAvi;

    HeadCopy head;
    if (int rc = CopyHead(file, head)) return rc;
    if (head.resume > fileSize) return itMovieListCut;

    // The first RIFF form ends where its size says, unless that size is plainly wrong; whatever
    // follows it (the RIFF AVIX forms of an OpenDML file) is kept in place and never rewritten.
    const std::uint64_t riffEnd = riffSize + 8 + (riffSize & 1);
    // A size field of 1001 gives riffEnd 1010. It is used only when it lies between the resume
    // point and the end of the file; otherwise the form ends with the file.
    const std::uint64_t formEnd = (riffEnd >= head.resume && riffEnd <= fileSize) ? riffEnd : fileSize;
    const bool followed = formEnd < fileSize;

    TailCopy tail;
    if (int rc = CopyTail(file, head.resume, formEnd, tail)) return rc;

    const std::vector<std::uint8_t> info = BuildInfoList(tags);
    std::vector<std::uint8_t> newHead = std::move(head.bytes);
    std::vector<std::uint8_t> newTail = std::move(tail.bytes);
    // An INFO list behind the index goes in front of damaged bytes kept at the tail's end.
    const auto infoAt = static_cast<std::ptrdiff_t>(std::min(tail.damagedAt, newTail.size()));
    // When the rebuilt header part is already longer than the space in front of the movie list,
    // the header is not rewritten and the INFO list goes into the tail.
    bool keepHead = newHead.size() > head.moviPos;
    if (!keepHead) {
        std::uint64_t gap = head.moviPos - newHead.size();
        // The INFO list goes in front of the movie list only if it fills the gap exactly or leaves
        // at least 8 bytes for a JUNK chunk. With a gap of 100, a 95-byte list would leave 5 and
        // goes into the tail instead.
        if (!info.empty() && (gap == info.size() || gap >= info.size() + 8)) {
            newHead.insert(newHead.end(), info.begin(), info.end());
        } else if (!info.empty()) {
            newTail.insert(newTail.begin() + infoAt, info.begin(), info.end());
        }
        gap = head.moviPos - newHead.size();
        // The gap left is filled with JUNK so that the movie list starts where it did.
        if (gap >= 8) {
            AppendJunk(newHead, gap);
        } else if (gap > 0) {
            // No room for a JUNK header: the header part stays as it is (only its RIFF size
            // changes) and the movie list keeps its place. Dropped INFO lists or JUNK chunks
            // would have left at least 8 bytes, so the old header part holds no INFO list.
            keepHead = true;
        }
    } else if (!info.empty()) {
        newTail.insert(newTail.begin() + infoAt, info.begin(), info.end());
    }

    if (followed) {
        // A following form must not move, so the new tail has to fill the old room exactly. With
        // room 500, a 480-byte tail gets 20 bytes of JUNK; a 495-byte tail leaves too little for a
        // JUNK header and gives itNoRoom.
        const std::uint64_t room = formEnd - tail.resume;
        if (newTail.size() + 8 <= room)
            AppendJunk(newTail, room - newTail.size());
        else if (newTail.size() != room)
            return itNoRoom;
    }
    // The new form size is its new end minus the 8-byte RIFF header, and it must fit the 32-bit
    // size field.
    const std::uint64_t newRiff = tail.resume + newTail.size() - 8;
    if (newRiff > UINT32_MAX) return itBadStructure;

    // Before any write, the journal records the file's identity and length and the two regions
    // about to be overwritten: everything before the movie list, and the tail up to the form's
    // end. RestoreFromJournal can then undo a write cut short.
    Journal journal;
    journal.device = static_cast<std::uint64_t>(st.st_dev);
    journal.inode = static_cast<std::uint64_t>(st.st_ino);
    journal.length = fileSize;
    journal.regions.resize(2);
    journal.regions[0].offset = 0;
    journal.regions[1].offset = tail.resume;
    if (!file.copy(0, head.moviPos, journal.regions[0].bytes) ||
        !file.copy(tail.resume, formEnd - tail.resume, journal.regions[1].bytes))
        return itReadError;
    if (!SaveJournal(fileName, journal, static_cast<std::uint32_t>(st.st_mode))) return itWriteError;
    AviTagStep(AviTagWriteStep::JournalInPlace);

    bool ok = true;
    if (keepHead) {
        std::uint8_t riff[4];
        PutLE32(riff, 0, static_cast<std::uint32_t>(newRiff));
        ok = WriteAllAt(fd, 4, riff, 4);
        AviTagStep(AviTagWriteStep::HeadHalfWritten);
    } else {
        PutLE32(std::span(newHead), 4, static_cast<std::uint32_t>(newRiff));
        // The header is written in two halves with a hook step between them.
        const std::size_t half = newHead.size() / 2;
        ok = WriteAllAt(fd, 0, newHead.data(), half);
        AviTagStep(AviTagWriteStep::HeadHalfWritten);
        ok = ok && WriteAllAt(fd, half, newHead.data() + half, newHead.size() - half);
    }
    AviTagStep(AviTagWriteStep::HeadWritten);
    ok = ok && WriteAllAt(fd, tail.resume, newTail.data(), newTail.size());
    AviTagStep(AviTagWriteStep::TailWritten);
    // Only when nothing follows the form is the file cut at the new end, dropping whatever the
    // old, longer tail left behind.
    if (!followed) ok = ok && ::ftruncate(fd, static_cast<off_t>(tail.resume + newTail.size())) == 0;
    AviTagStep(AviTagWriteStep::Truncated);
    // The data is synced before the journal is removed, so the journal goes only once the new
    // bytes are on disk.
    ok = ok && ::fsync(fd) == 0;
    if (!ok) {
        // Put the original back rather than leave a half-written file.
        RestoreFromJournal(fileName, fd);
        return itWriteError;
    }
    AviTagStep(AviTagWriteStep::Synced);
    // The file is already written here, but a journal that could not be removed is still reported
    // as a write error.
    return RemoveJournal(fileName) ? itOk : itWriteError;
}

// Reads (when asked to change items), changes and writes under one exclusive lock, so that a
// change made by another process meanwhile is never lost.
int Modify(const std::string& fileName, const std::function<void(TINFO_tags&)>* change,
           const TINFO_tags* replacement) {
    struct stat st;
    // A name that is not a regular file is turned away before its permissions are touched.
    if (::stat(fileName.c_str(), &st) != 0) return itOpenError;
    // A FIFO or device would block the reads or never end; only regular files are tagged.
    if (!S_ISREG(st.st_mode)) return itOpenError;
    std::uint32_t saved = 0;
    // Step 3 saves the mode and adds owner write permission so the file can be opened for writing.
    if (!FileAttributesStep(fileName, saved, 3)) return itOpenError;
    int rc;
    {
        FileHandle fd(::open(fileName.c_str(), O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        // The type is checked again on the open descriptor, since the name may have changed since
        // the first stat.
        if (!fd.ok() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) || !LockFile(fd.get(), LOCK_EX)) {
            rc = itOpenError;
        } else if (!avitag::RestoreFromJournal(fileName, fd.get())) {
            rc = itJournalFailed;
        } else {
            TINFO_tags tags;
            rc = itOk;
            if (change) {
                if (::fstat(fd.get(), &st) != 0) {
                    rc = itReadError;
                } else {
                    avitag::FileReader file(fd.get(), static_cast<std::uint64_t>(st.st_size));
                    rc = ReadTags(file, tags);
                    if (rc == itOk) (*change)(tags);
                }
            }
            // With a change function the items are read and then changed; otherwise the
            // replacement is written as it stands.
            if (rc == itOk) rc = WriteLocked(fileName, fd.get(), change ? tags : *replacement);
            if (!fd.close() && rc == itOk) rc = itWriteError;
        }
    }
    // The saved mode is restored only when it lacked owner write permission, which is when step 3
    // added it.
    if ((saved & S_IWUSR) == 0) FileAttributesStep(fileName, saved, 2);
    return rc;
}

} // namespace

namespace avitag {
void AviTagStep(AviTagWriteStep step) {
    if (g_writeHook) g_writeHook(step);
}
} // namespace avitag

const std::array<InfoTagField, kInfoTagCount>& InfoTagFields() {
    return kFields;
}

// Exact, case-sensitive match against the upper-case identifiers; -1 for any other.
int InfoTagIndex(std::string_view id) {
    for (std::size_t i = 0; i < kFields.size(); ++i)
        if (kFields[i].id == id) return static_cast<int>(i);
    return -1;
}

std::string InfoTagErrorText(int code) {
    switch (code) {
    case itOk:
        return "Ok";
    case itOpenError:
        return "Error while opening file occurs";
    case itReadError:
        return "Error while reading file occurs";
    case itNotRiff:
        return "File does not match RIFF format";
    case itRiffSizeTooBig:
        return "File size is smaller then supposed in RIFF header";
    case itNotAvi:
        return "File does not match AVI format";
    case itBadStructure:
        return "Error in AVI structure detected";
    case itCloseError:
        return "Error while closing file occurs";
    case itWriteError:
        return "Error while writing file occurs";
    case itNoMovieList:
        return "No movie list found in front of the index";
    case itMovieListCut:
        return "Movie list runs past the end of the file";
    case itNoRoom:
        return "No room for the INFO list without moving the movie data";
    case itJournalFailed:
        return "An interrupted tag write could not be undone";
    default:
        return "Unknown error code";
    }
}

// When opening finds an interrupted write, the reader is given the journal's recorded length and
// saved regions along with the file.
int ReadAviInfoTags(const std::string& fileName, TINFO_tags& tags) {
    if (DirExists(fileName)) return itOpenError;
    FileHandle fd;
    std::optional<avitag::Journal> before;
    if (int rc = avitag::OpenAviForReading(fileName, fd, before)) return rc;
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return itReadError;
    const std::uint64_t size = static_cast<std::uint64_t>(st.st_size);
    avitag::FileReader file = before ? avitag::FileReader(fd.get(), size, before->length, &before->regions)
                                     : avitag::FileReader(fd.get(), size);
    const int rc = ReadTags(file, tags);
    if (!fd.close() && rc == itOk) return itCloseError;
    return rc;
}

int ReadAviInfoTags(std::span<const std::uint8_t> bytes, TINFO_tags& tags) {
    avitag::FileReader file(bytes);
    return ReadTags(file, tags);
}

int UpdateAviInfoTags(const std::string& fileName, const std::function<void(TINFO_tags&)>& change) {
    return Modify(fileName, &change, nullptr);
}

int WriteAviInfoTags(const std::string& fileName, const TINFO_tags& tags) {
    return Modify(fileName, nullptr, &tags);
}

// Opening for reading is what handles a pending journal; its result code is returned.
int UndoInterruptedAviTagWrite(const std::string& fileName) {
    FileHandle fd;
    std::optional<avitag::Journal> before;
    return avitag::OpenAviForReading(fileName, fd, before);
}

// Step 0 compares the current mode with the saved one, 1 saves it, 2 restores it and 3 saves it
// and adds owner write. The mode is kept to its low 12 bits, so 0444 saved by step 3 becomes 0644
// on disk.
bool FileAttributesStep(const std::string& fileName, std::uint32_t& saved, int step) {
    struct stat st;
    if (::stat(fileName.c_str(), &st) != 0) return false;
    const std::uint32_t mode = st.st_mode & 07777;
    switch (step) {
    case 0:
        return mode == saved;
    case 1:
        saved = mode;
        return true;
    case 2:
        return ::chmod(fileName.c_str(), saved & 07777) == 0;
    case 3:
        saved = mode;
        return ::chmod(fileName.c_str(), mode | S_IWUSR) == 0;
    default:
        return false;
    }
}

// Stops at the first zero unit and returns the text as UTF-8.
std::string WideToAnsi(std::u16string_view wide) {
    std::vector<std::uint8_t> bytes;
    for (char16_t c : wide) {
        if (c == 0) break;
        AppendLE16(bytes, static_cast<std::uint16_t>(c));
    }
    return Utf16ToUtf8(ByteView(bytes), false);
}

// A trailing odd byte of the encoded text would be ignored.
std::u16string AnsiToWide(std::string_view text) {
    const std::vector<std::uint8_t> bytes = Utf8ToUtf16LE(text);
    std::u16string out;
    ByteView v(bytes);
    for (std::size_t i = 0; i + 1 < v.size(); i += 2)
        out.push_back(static_cast<char16_t>(v.le16(i)));
    return out;
}

std::string InfoTagLabel(int index) {
    if (index < 0 || index >= kInfoTagCount) return {};
    return LangText(kFields[static_cast<std::size_t>(index)].labelText);
}

// Empty for an index out of range or a field not flagged for history.
std::vector<std::string> LoadInfoTagHistory(int index) {
    std::vector<std::string> list;
    if (index < 0 || index >= kInfoTagCount || !kFields[static_cast<std::size_t>(index)].history) return list;
    LoadRecentValues(list, AsciiUpper(kFields[static_cast<std::size_t>(index)].fieldName), kHistoryFile);
    return list;
}

// The value is put at the front of the list only when AddRecentValue succeeded.
bool RememberInfoTagValue(int index, std::vector<std::string>& list, std::string_view value) {
    if (index < 0 || index >= kInfoTagCount || !kFields[static_cast<std::size_t>(index)].history)
        return false;
    const std::string section = AsciiUpper(kFields[static_cast<std::size_t>(index)].fieldName);
    if (!AddRecentValue(list, value, section, kHistoryFile)) return false;
    list.insert(list.begin(), std::string(value));
    return true;
}

// The journal is a hidden file beside the AVI: "movie.avi" gives ".movie.avi.qvtag-journal". Room
// is kept for the ".new" added while it is written.
std::string AviTagJournalPath(const std::string& fileName) {
    constexpr std::string_view kSuffix = ".qvtag-journal";
    constexpr std::size_t kNameMax = NAME_MAX;
    constexpr std::size_t kTemporary = 4; // ".new" while it is being written
    const std::string_view dir = DirPart(fileName), name = NamePart(fileName);
    if (1 + name.size() + kSuffix.size() + kTemporary <= kNameMax)
        return std::string(dir) + "." + std::string(name) + std::string(kSuffix);
    // A name too long for that: its head and a hash of the whole name keep it apart from others.
    std::uint64_t h = 0xcbf29ce484222325ULL;
    for (char c : name)
        h = (h ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char hash[17];
    std::snprintf(hash, sizeof hash, "%016llx", static_cast<unsigned long long>(h));
    const std::size_t head = kNameMax - (1 + 1 + 16 + kSuffix.size() + kTemporary);
    return std::string(dir) + "." + std::string(name.substr(0, head)) + "~" + hash + std::string(kSuffix);
}

// Passing null turns the hook off.
void SetAviTagWriteHook(void (*hook)(AviTagWriteStep)) {
    g_writeHook = hook;
}

} // namespace qv
