// TagLib side of the information benchmark: for each file, the audio properties and the tag
// texts that quorvista-info --json prints, one line per file, in one process.
#include <cstdio>
#include <string>
#include <taglib/audioproperties.h>
#include <taglib/fileref.h>
#include <taglib/tag.h>

int main(int argc, char** argv) {
    std::string line;
    int failed = 0;
    for (int i = 1; i < argc; ++i) {
        TagLib::FileRef f(argv[i], true, TagLib::AudioProperties::Average);
        if (f.isNull()) {
            ++failed;
            continue;
        }
        line = argv[i];
        if (const TagLib::AudioProperties* p = f.audioProperties()) {
            line += " " + std::to_string(p->lengthInMilliseconds()) + " " + std::to_string(p->bitrate()) +
                    " " + std::to_string(p->sampleRate()) + " " + std::to_string(p->channels());
        }
        if (const TagLib::Tag* t = f.tag()) {
            line += " " + t->title().to8Bit(true) + "|" + t->artist().to8Bit(true) + "|" +
                    t->album().to8Bit(true) + "|" + t->comment().to8Bit(true) + "|" +
                    t->genre().to8Bit(true) + "|" + std::to_string(t->year()) + "|" +
                    std::to_string(t->track());
        }
        line += "\n";
        std::fwrite(line.data(), 1, line.size(), stdout);
    }
    return failed ? 1 : 0;
}
