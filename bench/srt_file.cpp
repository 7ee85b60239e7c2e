// The benchmarks' subtitle file for scripts that run other programs on it.
//   bench_srt_file write PATH [SCALE]  writes it, each cue's text SCALE times over
//   bench_srt_file load PATH           loads it with the program's reader and
//                                      nothing else, so that other programs'
//                                      peak memory can be set beside the reader's

#include "Cp1251Subtitles.h"

#include "subtitles/SubtitleStore.h"

#include <QFile>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc >= 3 && argc <= 4 && std::strcmp(argv[1], "write") == 0) {
        const int scale = argc == 4 ? std::atoi(argv[3]) : 1;
        if (scale < 1 || !Cp1251Subtitles::write(QFile::decodeName(argv[2]), scale)) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return 1;
        }
        return 0;
    }
    if (argc == 3 && std::strcmp(argv[1], "load") == 0) {
        SubtitleStore store;
        store.setFontCharsetSource([] { return quint8(204); });
        if (!store.LoadSubtitles(store.Cnt1, QFile::decodeName(argv[2]))) {
            std::fprintf(stderr, "cannot load %s\n", argv[2]);
            return 1;
        }
        std::printf("%d cues\n", int(store.Cnt1));
        return 0;
    }
    std::fprintf(stderr, "usage: bench_srt_file write PATH [SCALE] | load PATH\n");
    return 2;
}
