// The information text on arbitrary records and masks: a record in its byte form (as the content
// plug-in or a broken reader could leave it) followed by a mask. Expansion never crashes, never
// reads outside the record and always gives UTF-8 without NUL characters.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "mediainfo/FourCC.h"
#include "mediainfo/MediaInfoRec.h"
#include "mediainfo/MediaInfoString.h"
#include "platform/TextCodec.h"

namespace {

// The readers store UTF-8 texts; the byte form may hold anything, so its texts are made UTF-8
// first and the checks below judge only what the text functions add.
void MakeUtf8(std::string& s) {
    std::erase(s, '\0');
    s = qv::Utf8OrLatin1(s);
}

void CheckText(const std::string& text) {
    if (text.find('\0') != std::string::npos || !qv::IsValidUtf8(text)) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < qv::kMediaInfoRecSize) return 0;
    qv::TMediaInfoRec rec = qv::UnpackMediaInfoRec(qv::ByteView(data, qv::kMediaInfoRecSize));
    for (std::string* s :
         {&rec.FileName, &rec.Artist, &rec.Comment, &rec.Copyright, &rec.Title, &rec.Product, &rec.Source,
          &rec.Subject, &rec.DisplayName, &rec.Genre, &rec.Language, &rec.Software})
        MakeUtf8(*s);
    const std::string_view mask(reinterpret_cast<const char*>(data) + qv::kMediaInfoRecSize,
                                size - qv::kMediaInfoRecSize);
    (void)qv::ExpandInfoMask(mask, rec, false);
    (void)qv::ExpandInfoMask(mask, rec, true);
    CheckText(qv::ExpandInfoMask(qv::kDefaultInfoMask, rec, false));
    CheckText(qv::InfoSummaryText(rec));
    for (const qv::TStreamInfo& s : rec.Streams)
        (void)qv::CompressionName(s.Compression, s.Kind);
    return 0;
}
