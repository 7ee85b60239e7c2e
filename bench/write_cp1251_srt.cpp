// Writes the benchmarks' 65,535-cue code page 1251 subtitle file to PATH, for
// benchmarks that run other programs on it. Run: build/bin/bench_write_srt PATH

#include "Cp1251Subtitles.h"

#include <QFile>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bench_write_srt PATH\n");
        return 2;
    }
    if (!Cp1251Subtitles::write(QFile::decodeName(argv[1]))) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
