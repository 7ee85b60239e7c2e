// libFuzzer target: the subtitle reader on any bytes (SubRip, and WebVTT,
// ASS/SSA and MicroDVD as the text tells them, from the seeds of each), in any
// of the charsets a font can ask for, loaded over a list that is already there
// and then recoded (re-read, for the other formats).
// Beyond the sanitizers' findings it stops on a list that disagrees with its
// count, on a hole (an entry no cue filled) that holds anything or ends the
// list, and on memory far beyond the input's size.

#include "FuzzFile.h"
#include "FuzzHeap.h"

#include "subtitles/SubtitleStore.h"
#include "subtitles/UConversion.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::array<quint8, 16> Charsets = {0,   1,   2,   128, 129, 130, 134, 136,
                                             161, 162, 163, 177, 178, 186, 204, 222};

// Memory a load may take: the list, indexed by cue number, may hold 65535 empty
// entries for a tiny file (counted by its length at the most, four times for
// the moment it grows), and a few buffers of fixed size; beyond that a multiple of the input.
// A release build stays within 8 times the input (bench_load prints it). The
// sanitizers' allocator copies on every realloc where the system's grows and
// shrinks large blocks in place, which takes a cue of one 16 MB line to 16
// times here; 20 still catches a copy too many of the text or a list that
// grows with anything but the cue numbers.
constexpr std::size_t FixedAllowance = 1u << 20;
constexpr std::size_t BytesPerInputByte = 20;

// The highest number a line of the input holds alone (at most 65535): a number
// line takes its place in the list even when a later cue drops it again, and
// the list gives back the room after the load, so the room it held on the way
// is not in its capacity at the end. A number with a sign or in hexadecimal
// ("-1", "$FFFF", "0xffff") is taken modulo 65536 and may mean anything up to
// 65535, so it counts as that. Zero bytes are passed over, so that the digits
// of UTF-16 text count too.
std::size_t highestNumberLine(const std::uint8_t *data, std::size_t size)
{
    std::size_t highest = 0, value = 0;
    bool digits = false, hexDigits = false, decimal = true, other = false;
    for (std::size_t i = 0; i <= size; ++i) {
        const std::uint8_t c = i < size ? data[i] : '\n';
        if (c == '\n' || c == '\r') {
            if ((digits || (hexDigits && !decimal)) && !other)
                highest = std::max<std::size_t>(highest, decimal ? value : 65535);
            value = 0;
            digits = hexDigits = other = false;
            decimal = true;
        } else if (c >= '0' && c <= '9') {
            value = std::min<std::size_t>(value * 10 + (c - '0'), 65535);
            digits = true;
        } else if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
            hexDigits = true;
        } else if (c == 'x' || c == 'X' || c == '$' || c == '+' || c == '-') {
            decimal = false;
        } else if (c != 0 && c != ' ' && c != '\t') {
            other = true;
        }
    }
    return highest;
}

std::size_t allowance(const SubtitleStore &store, const std::uint8_t *data, std::size_t inputSize)
{
    // Growing by doubling, the list holds its old block and one of twice the
    // entries at once; the room is given back only at the end.
    const std::size_t entries = std::max(store.Subt1.capacity(), highestNumberLine(data, inputSize));
    return FixedAllowance + 4 * sizeof(TSubT) * entries + BytesPerInputByte * inputSize;
}

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_subrip: %s\n", what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = FuzzFile::write(data, size);
    // A cheap hash picks the charset, so one input always runs the same way.
    std::size_t pick = size;
    for (std::size_t i = 0; i < size && i < 64; ++i)
        pick = pick * 31 + data[i];
    const quint8 charset = Charsets[pick % Charsets.size()];

    FuzzHeap::startPeak();
    {
        SubtitleStore store;
        store.setFontCharsetSource([charset] { return charset; });
        quint16 count = 0;
        const bool accepted = store.LoadSubtitles(count, name);
        if (const std::size_t peak = FuzzHeap::peakSinceStart(); peak > allowance(store, data, size)) {
            std::fprintf(stderr, "fuzz_subrip: peak %zu bytes for %zu input bytes, %zu entries\n",
                         peak, size, store.Subt1.capacity());
            fail("memory far beyond the input's size");
        }
        if (store.Subt1.size() != count)
            fail("the list and its count disagree");
        for (const TSubT &entry : store.Subt1) {
            if (entry.Hole && (!entry.Text.isEmpty() || !entry.TextOrig.isEmpty() || entry.Style != 0
                               || entry.Show != 0 || entry.Hide != 0))
                fail("a hole holds something");
        }
        // The count is the last number a cue gave.
        if (!store.Subt1.empty() && store.Subt1.back().Hole)
            fail("the list ends in a hole");
        if (accepted && !store.LoadError().isEmpty())
            fail("an accepted file with an error");
        // Once more over a list that is there: a second load replaces it or keeps it whole.
        const std::vector<TSubT> before = store.Subt1;
        const bool again = store.LoadSubtitles(count, name);
        if (again != accepted || store.Subt1.size() != count)
            fail("a second load of the same file read it otherwise");
        if (!accepted && store.Subt1.size() != before.size())
            fail("a refused file changed the list");
        store.RecodeSubtitles(count, CharsetToCodePage(Charsets[(pick / 16) % Charsets.size()]));
        store.RecodeSubtitles(count + 1, 1252); // a count beyond the list is cut to it
    }
    return 0;
}
