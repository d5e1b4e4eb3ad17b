// Media files for the engine tests, made by GStreamer's own encoders and muxers on first use
// (into the build folder), an event-loop helper and a tone meter for the PCM tap.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace qv::test {

inline std::string FixtureDir() {
    static const std::string dir = [] {
        std::string d = std::string(QV_TEST_BINARY_DIR) + "/engine/media";
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Runs an encoder command whose "OUT" is replaced by outForm around a temporary name (with the
// fixture's extension), renamed to the fixture's name when the command succeeded (tests may run
// in parallel and share the fixture folder).
inline std::string MakeFixture(const std::string& name, const std::string& command,
                               const std::string& outPrefix, const std::string& outSuffix) {
    const std::string path = FixtureDir() + "/" + name;
    if (std::filesystem::exists(path)) return path;
    const std::string tmp =
        path + ".tmp" + std::to_string(::getpid()) + std::filesystem::path(name).extension().string();
    std::string cmd = command;
    cmd.replace(cmd.find("OUT"), 3, outPrefix + tmp + outSuffix);
    cmd += " > /dev/null 2>&1";
    if (std::system(cmd.c_str()) != 0) {
        std::filesystem::remove(tmp);
        ADD_FAILURE() << "could not make " << name << " with: " << cmd;
        return path;
    }
    std::filesystem::rename(tmp, path);
    return path;
}

// gst-launch-1.0 with a pipeline description whose sink takes "OUT" as its location.
inline std::string MakeWithGst(const std::string& name, const std::string& pipeline) {
    return MakeFixture(name, "gst-launch-1.0 -q " + pipeline, "location=\"", "\"");
}

// ffmpeg with arguments whose output file is "OUT".
inline std::string MakeWithFfmpeg(const std::string& name, const std::string& args) {
    return MakeFixture(name, "ffmpeg -nostdin -v error -y " + args, "\"", "\"");
}

inline std::string WriteBytes(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    const std::string path = FixtureDir() + "/" + name;
    const std::string tmp = path + ".tmp" + std::to_string(::getpid());
    {
        std::ofstream out(tmp, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::filesystem::rename(tmp, path);
    return path;
}

// 1.5 s of 440 Hz in each audio format (0.1 s buffers).
inline const char* kTone = "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=15 ! "
                           "audio/x-raw,rate=44100,channels=2 ! audioconvert ! ";

inline std::string WavFile() {
    return MakeWithGst("tone.wav", std::string(kTone) + "wavenc ! filesink OUT");
}
inline std::string Mp3File() {
    // Constant bit rate without a VBR header: the length is only known from the parser's estimate.
    return MakeWithGst("tone-cbr.mp3",
                       std::string(kTone) +
                           "lamemp3enc target=bitrate cbr=true bitrate=128 ! id3v2mux ! filesink OUT");
}
inline std::string OggFile() {
    return MakeWithGst("tone.ogg", std::string(kTone) + "vorbisenc ! oggmux ! filesink OUT");
}
// 0.5 s: ends soon, for the end-of-stream tests.
inline std::string ShortWavFile() {
    return MakeWithGst("short.wav",
                       "audiotestsrc samplesperbuffer=4410 num-buffers=5 ! "
                       "audio/x-raw,rate=44100,channels=1 ! audioconvert ! wavenc ! filesink OUT");
}
// 3 s of 160x120 video at 25 fps: the SMPTE colour bars for the first second, then plain blue;
// a 440 Hz audio stream beside it. Motion JPEG keeps every frame a key frame.
inline std::string VideoFile() {
    return MakeWithGst(
        "video.avi",
        "concat name=c ! videoconvert ! jpegenc quality=95 ! avimux name=m ! filesink OUT "
        "videotestsrc pattern=smpte num-buffers=25 ! video/x-raw,width=160,height=120,framerate=25/1 ! c. "
        "videotestsrc pattern=blue num-buffers=50 ! video/x-raw,width=160,height=120,framerate=25/1 ! c. "
        "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=30 ! audio/x-raw,rate=44100,channels=1 ! "
        "audioconvert ! audio/x-raw,format=S16LE ! queue ! m.");
}
// 8 s of MPEG-2 video in an MPEG program stream as ffmpeg writes it (time stamps from 0.54 s):
// 2 s each of red, green, blue and white, with noise so that the stream has the bulk of a real
// one. The muxer's clock references run behind the time stamps, so the demuxer's byte offset
// for a time lies past that time.
inline std::string MpegPsFile() {
    std::string spans;
    const char* colours[] = {"red", "lime", "blue", "white"};
    for (int i = 0; i < 4; ++i)
        spans += std::string("color=") + colours[i] + ":s=160x120:r=25:d=2[c" + std::to_string(i) + "];";
    return MakeWithFfmpeg("colours.mpg",
                          "-f lavfi -i \"" + spans +
                              "[c0][c1][c2][c3]concat=n=4,format=yuv420p,noise=alls=30:allf=t\" "
                              "-c:v mpeg2video -q:v 2 -f mpeg OUT");
}
// 20 s of MPEG-2 video in program streams as ffmpeg writes them. Plain test pictures make small
// packs, each opening with a stamped packet; noise at 900 kbit/s makes packs of several packets
// whose first has no stamp, and the demuxer then finds only a stale last stamp far from the end
// (its length: 18 s); at 1200 kbit/s it finds none and falls back on the clock references.
inline std::string MpegPsLongFile(const std::string& bitRate) {
    const bool plain = bitRate.empty();
    return MakeWithFfmpeg("testsrc20" + (plain ? std::string() : "-" + bitRate) + ".mpg",
                          "-f lavfi -i testsrc=duration=20:size=160x120:rate=25" +
                              (plain ? std::string() : ",noise=alls=30:allf=t") + " -c:v mpeg2video" +
                              (plain ? std::string() : " -b:v " + bitRate) + " -f mpeg OUT");
}
// MPEG-4 video in AVI with key frames exactly every 10 s, each 10 s in one colour (red, green,
// blue, white, yellow, black), `seconds` long (41..60): with 56 s the middle (28 s) is 2 s before
// the key frame at 30 s, with 44 s (22 s) 2 s after the one at 20 s.
inline std::string LongGopAviFile(int seconds) {
    std::string spans, inputs;
    const char* colours[] = {"red", "lime", "blue", "white", "yellow", "black"};
    for (int i = 0; i < 6 && i * 10 < seconds; ++i) {
        spans += std::string("color=") + colours[i] +
                 ":s=160x120:r=10:d=" + std::to_string(std::min(10, seconds - i * 10)) + "[c" +
                 std::to_string(i) + "];";
        inputs += "[c" + std::to_string(i) + "]";
    }
    const int parts = (seconds + 9) / 10;
    return MakeWithFfmpeg("longgop" + std::to_string(seconds) + ".avi",
                          "-f lavfi -i \"" + spans + inputs + "concat=n=" + std::to_string(parts) +
                              "\" -c:v mpeg4 -q:v 5 -g 100 -sc_threshold 1000000000 "
                              "-force_key_frames \"expr:gte(t,n_forced*10)\" OUT");
}
// 30 s of H.264 at 640x360 and 50 frames a second with one key frame, at its start: the frame at
// 29.9 s is decoded from there. Noise keeps every frame of some weight to decode.
inline std::string OneKeyFrameH264File() {
    return MakeWithFfmpeg("onekey.mkv",
                          "-f lavfi -i \"testsrc2=s=640x360:r=50:d=30,noise=alls=25:allf=t\" "
                          "-c:v libx264 -preset ultrafast -g 2000 -keyint_min 2000 -sc_threshold 0 "
                          "-b:v 3000k OUT");
}
// 1 s of green at 80x120 with pixels twice as wide as high: 160x120 on screen.
inline std::string WidePixelFile() {
    return MakeWithGst("wide-pixels.mkv",
                       "videotestsrc pattern=green num-buffers=25 ! "
                       "video/x-raw,width=80,height=120,framerate=25/1,pixel-aspect-ratio=2/1 ! "
                       "jpegenc ! matroskamux ! filesink OUT");
}
// 6 s of 440 Hz at 44.1 kHz stereo in 0.1 s buffers: long enough for a fade in, a stretch at full
// volume and a fade out.
inline std::string LongToneFile() {
    return MakeWithGst("tone6.wav",
                       "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=60 ! "
                       "audio/x-raw,rate=44100,channels=2 ! audioconvert ! wavenc ! filesink OUT");
}
// 3 s of 440 Hz in Ogg Vorbis (its decoder gives 32-bit floats).
inline std::string VorbisFile() {
    return MakeWithGst("tone3.ogg", "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=30 ! "
                                    "audio/x-raw,rate=44100,channels=2 ! audioconvert ! vorbisenc ! oggmux ! "
                                    "filesink OUT");
}
// Files of audio kinds that carry a picture stream too: Ogg with Theora, and ASF with WMV.
inline std::string TheoraOggFile() {
    return MakeWithFfmpeg("theora.ogg", "-f lavfi -i testsrc=size=160x120:rate=25:duration=3 "
                                        "-f lavfi -i sine=frequency=440:duration=3 "
                                        "-c:v libtheora -c:a libvorbis OUT");
}
inline std::string AsfWithVideoFile() {
    return MakeWithFfmpeg("wmv.asf", "-f lavfi -i testsrc=size=160x120:rate=25:duration=3 "
                                     "-f lavfi -i sine=frequency=440:duration=3 "
                                     "-c:v wmv2 -c:a wmav2 -f asf OUT");
}
// 10 s of 440 Hz as constant-rate MP3 without a VBR header, for a file that grows while it plays.
inline std::string CbrMp3File10s() {
    return MakeWithGst("tone10-cbr.mp3", "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=100 ! "
                                         "audio/x-raw,rate=44100,channels=2 ! audioconvert ! "
                                         "lamemp3enc target=bitrate cbr=true bitrate=128 ! filesink OUT");
}
// 30 s of variable-rate MP3 without a VBR header (lame -t): two seconds of loud noise, then a
// quiet tone; the frames of the noise are large and those of the tone small, so the length
// estimated from the first frames is far from the real one.
inline std::string VbrMp3NoHeaderFile() {
    const std::string wav =
        MakeWithFfmpeg("vbr-source.wav", "-f lavfi -i \"anoisesrc=d=2:a=0.6[n];"
                                         "sine=frequency=440:d=28,volume=0.05[t];"
                                         "[n][t]concat=n=2:v=0:a=1\" -ac 2 -ar 44100 OUT");
    return MakeFixture("vbr-noheader.mp3", "lame --quiet -V 2 -t \"" + wav + "\" OUT", "\"", "\"");
}
// Two audio streams in one AVI: 440 Hz first, 1500 Hz second, 2 s each.
inline std::string TwoStreamFile() {
    return MakeWithGst("two.avi", "avimux name=m ! filesink OUT "
                                  "audiotestsrc freq=440 samplesperbuffer=4410 num-buffers=20 ! "
                                  "audio/x-raw,format=S16LE,rate=44100,channels=1 ! queue ! m. "
                                  "audiotestsrc freq=1500 samplesperbuffer=4410 num-buffers=20 ! "
                                  "audio/x-raw,format=S16LE,rate=44100,channels=1 ! queue ! m.");
}
// One note of half a second (480 ticks at 120 beats per minute), format 0.
inline std::string MidiFile() {
    const std::vector<std::uint8_t> track = {0x00, 0x90, 60,   100,  0x83, 0x60, 0x80,
                                             60,   0,    0x00, 0xFF, 0x2F, 0x00};
    std::vector<std::uint8_t> bytes = {
        'M', 'T',  'h',  'd', 0,   0,   0,   6, 0, 0, 0,
        1,   0x01, 0xE0, 'M', 'T', 'r', 'k', 0, 0, 0, static_cast<std::uint8_t>(track.size())};
    bytes.insert(bytes.end(), track.begin(), track.end());
    return WriteBytes("note.mid", bytes);
}
// The formats a Linux desktop's files come in, 2 s each: H.264 with AAC in MP4, H.264 with
// Vorbis in Matroska, VP8 with Opus in WebM, and FLAC, Opus and AAC (in M4A) without a picture.
inline std::string ModernFile(const std::string& ext) {
    const std::string picture = "-f lavfi -i testsrc=size=160x120:rate=25:duration=2 ";
    const std::string tone = "-f lavfi -i sine=frequency=440:duration=2 ";
    struct Recipe {
        const char* ext;
        bool video;
        const char* codecs;
    } const recipes[] = {
        {"mp4", true, "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a aac"},
        {"mkv", true, "-c:v libx264 -preset ultrafast -pix_fmt yuv420p -c:a libvorbis"},
        {"webm", true, "-c:v libvpx -deadline realtime -c:a libopus"},
        {"flac", false, "-c:a flac"},
        {"opus", false, "-c:a libopus"},
        {"m4a", false, "-c:a aac"},
    };
    for (const Recipe& r : recipes)
        if (ext == r.ext)
            return MakeWithFfmpeg(std::string("modern.") + r.ext,
                                  (r.video ? picture : std::string()) + tone + r.codecs + " OUT");
    ADD_FAILURE() << "no recipe for ." << ext;
    return {};
}
inline std::string EmptyFile() {
    return WriteBytes("empty.mp3", {});
}
// Text no type finder takes for media.
inline std::string GarbageFile(const std::string& name = "garbage.mp3") {
    std::vector<std::uint8_t> bytes;
    const std::string line = "this is not a media file, only a line of text repeated\n";
    for (int i = 0; i < 80; ++i)
        bytes.insert(bytes.end(), line.begin(), line.end());
    return WriteBytes(name, bytes);
}

// Lets queued calls and timers run until pred holds or timeoutMs passed.
inline bool WaitUntil(const std::function<bool()>& pred, int timeoutMs) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}
inline void RunEvents(int ms) {
    WaitUntil([] { return false; }, ms);
}

// Power of one frequency in the first channel of interleaved S16LE samples (Goertzel).
inline double TonePower(const std::vector<std::int16_t>& samples, int channels, int rate, double freq) {
    if (channels <= 0 || rate <= 0) return 0;
    const double w = 2.0 * M_PI * freq / rate;
    const double c = 2.0 * std::cos(w);
    double s1 = 0, s2 = 0;
    for (std::size_t i = 0; i < samples.size(); i += static_cast<std::size_t>(channels)) {
        const double s0 = samples[i] / 32768.0 + c * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double n = static_cast<double>(samples.size() / static_cast<std::size_t>(channels));
    return n > 0 ? (s1 * s1 + s2 * s2 - c * s1 * s2) / (n * n) : 0;
}

// One QCoreApplication for the whole test program: the engine's timer and queued calls need it.
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static int argc = 1;
        static char name[] = "engine_tests";
        static char* argv[] = {name, nullptr};
        if (!QCoreApplication::instance()) app_ = new QCoreApplication(argc, argv);
    }
    void TearDown() override {
        delete app_;
        app_ = nullptr;
    }

private:
    QCoreApplication* app_ = nullptr;
};

} // namespace qv::test
