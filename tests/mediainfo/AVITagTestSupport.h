// Helpers of the INFO tag editor tests: hand-built RIFF files, an independent structure check,
// byte comparisons of file regions (aware of sparse files) and the outside tools (ffmpeg, ffprobe,
// gst-launch-1.0) that make and check real files.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

// RIFF building blocks.
Bytes Chunk(std::string_view id, const Bytes& data);
Bytes Chunk(std::string_view id, std::string_view text); // the text and a terminating zero
Bytes List(std::string_view type, const std::vector<Bytes>& parts);
Bytes Riff(std::string_view form, const std::vector<Bytes>& parts);
Bytes Cat(const std::vector<Bytes>& parts);
Bytes Filled(std::size_t n, std::uint8_t value);

// A small AVI: header list, optional INFO list and JUNK filler in front of a movie list of
// `frames` frames, and an idx1 index.
struct AviLayout {
    std::vector<Bytes> beforeMovi = {}; // top-level chunks between the header list and the movie list
    std::vector<Bytes> afterIndex = {}; // top-level chunks behind the index
    int frames = 3;
    std::size_t hdrlPadding = 0; // zero bytes at the end of the header list
};
Bytes MakeAvi(const AviLayout& layout);

// Structure of a file as an independent walk sees it: every chunk inside its parent, the first
// RIFF form's size covering exactly its chunks, one top-level movie list.
struct AviShape {
    bool valid = false;
    std::string problem;
    std::uint64_t moviPos = 0, moviEnd = 0;
    std::uint64_t formEnd = 0;
    std::vector<std::string> topLevel; // "LIST:hdrl", "JUNK", "LIST:movi", "idx1", ...
    std::vector<std::uint64_t> topLevelPos;
};
AviShape ParseAvi(const std::string& path);

std::string TempDir(); // a fresh folder for one test
void WriteFile(const std::string& path, const Bytes& data);
Bytes ReadFile(const std::string& path);
Bytes ReadRange(const std::string& path, std::uint64_t off, std::uint64_t n);
std::uint64_t FileSize(const std::string& path);
// Copies a file keeping its holes.
void SparseCopy(const std::string& from, const std::string& to);
// True when [off, off + n) holds the same bytes in both files (holes compare as zeros).
bool SameRange(const std::string& a, const std::string& b, std::uint64_t off, std::uint64_t n);

// Runs a program with arguments (no shell); returns its exit status and what it printed.
int Run(const std::vector<std::string>& argv, std::string* output = nullptr);
bool HaveTool(const std::string& name);
// ffprobe's view of the streams (codec, frame count); empty when ffprobe fails on the file.
std::string ProbeStreams(const std::string& path);

} // namespace qv::test
