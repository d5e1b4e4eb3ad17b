// Seeds of the command channel's frame target and the instance record's target, written by the
// encoders the player itself uses: frames of each type (a hand-over with its file name, a close, a
// probe, a viewer operation, one cut short) and record images of a running player in each mode.
// Usage: make_ipc_seeds OUTDIR (writes OUTDIR/fuzz_command_frame and OUTDIR/fuzz_instance_record).
#include <cstdio>
#include <string>
#include <vector>

#include "platform/CommandFrame.h"
#include "platform/FileSys.h"
#include "platform/InstanceRecord.h"

namespace {

bool Write(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    return qv::WriteFileAtomic(file, std::string(bytes.begin(), bytes.end()));
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    const std::string frames = qv::JoinPath(argv[1], "fuzz_command_frame");
    const std::string records = qv::JoinPath(argv[1], "fuzz_instance_record");
    if (!qv::CreateDirs(frames) || !qv::CreateDirs(records)) return 1;

    using qv::TFrameType;
    const qv::TCommandFrame sent[] = {
        {TFrameType::Command, 500, 0, "/home/user/Music/Artist - Title.mp3"},
        {TFrameType::Command, 502, 0, "/home/user/lists/évening.m3u"},
        {TFrameType::Command, 10, 0, ""},
        {TFrameType::Command, 400, -5, ""},
        {TFrameType::ListerOp, 3, 0, ""},
        {TFrameType::Probe, 0, 0, ""},
    };
    int n = 0;
    for (const qv::TCommandFrame& f : sent)
        if (!Write(frames + "/frame-" + std::to_string(n++), qv::EncodeFrame(f))) return 1;
    std::vector<std::uint8_t> cut = qv::EncodeFrame(sent[0]);
    cut.resize(qv::kFrameHeaderSize + 4);
    if (!Write(frames + "/frame-cut", cut)) return 1;

    qv::TInstanceFields f;
    f.playerWnd = 0x1234abcd;
    f.fileName = "/home/user/Videos/clip.avi";
    f.listerWnd = 0x00c0ffee;
    f.listerPlacement.length = 44;
    f.listerPlacement.showCmd = 1;
    f.listerPlacement.rcNormalPosition = {100, 80, 740, 560};
    for (int mode = 0; mode <= 2; ++mode) {
        f.mode = static_cast<std::uint8_t>(mode);
        const auto image = qv::WriteInstanceFields(f);
        // The target reads the first byte as its own switch (odd: also through shared memory).
        std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(mode == 2 ? 1 : 0)};
        bytes.insert(bytes.end(), image.begin(), image.end());
        if (!Write(records + "/record-mode" + std::to_string(mode), bytes)) return 1;
    }
    return 0;
}
