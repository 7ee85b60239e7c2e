// srtdump [--charset=N] [--then-charset=M] FILE...  (also --help, --version)
//
// Shows how the program reads subtitle files (SubRip, WebVTT, ASS/SSA,
// MicroDVD): loads each FILE in turn into one cue list with the program's own
// reader and prints the list after each load as one line of JSON; with
// --then-charset, re-decodes the list for charset M at the end as the font
// command does and prints it once more. Exits with 1 when a
// file could not be read or the output could not be written, 2 on bad usage.

#include "CueListJson.h"
#include "HugePageHeap.h"

#include "basics/Version.h"
#include "subtitles/SubtitleStore.h"
#include "subtitles/UConversion.h"

#include <QByteArray>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <sys/stat.h>

namespace {

constexpr char Usage[] = "usage: srtdump [--charset=N] [--then-charset=M] FILE...\n";

constexpr char Help[] =
    "Loads each FILE in turn into one cue list with Quorvaline Lite's own reader\n"
    "and prints the list after each load as one line of JSON. SubRip, WebVTT,\n"
    "ASS/SSA and MicroDVD files are read, each told by its text, not its name;\n"
    "overlapping cues of the last three become one entry per stretch of time.\n"
    "\n"
    "  --charset=N        decode for font charset N (0..255; default 1)\n"
    "  --then-charset=M   at the end, re-decode the list for charset M and print it\n"
    "                     once more (a WebVTT, ASS/SSA or MicroDVD list is read\n"
    "                     again from its file)\n"
    "  --help             show this help and exit\n"
    "  --version          show the version and exit\n"
    "  --                 the arguments after it are files\n"
    "The value of an option may also follow it as the next argument: --charset N.\n"
    "\n"
    "Exit status: 0 when every file was accepted or refused (a missing file is\n"
    "refused), 1 when a file could not be read (not a regular file, or the system\n"
    "refused it) or the output could not be written, 2 on bad usage.\n"
    "\n"
    "Home page: https://www.quorvaline.com/\n";

int usageError(const QByteArray &message)
{
    std::fprintf(stderr, "srtdump: %s\n%sTry 'srtdump --help' for more information.\n",
                 message.constData(), Usage);
    return 2;
}

int printHelp()
{
    std::printf("%s\n%s", Usage, Help);
    return 0;
}

int printVersion()
{
    std::printf("srtdump (Quorvaline Lite) %s\nFree to use and to pass on.\n", ProgramVersion);
    return 0;
}

// The option of the two that take a charset which arg names, and where its value
// is in arg after "=" (nullptr: the value is the next argument); nullptr when
// arg is neither.
const char *charsetOption(const char *arg, const char *&value)
{
    for (const char *option : {"--charset", "--then-charset"}) {
        const std::size_t length = std::strlen(option);
        if (std::strncmp(arg, option, length) != 0)
            continue;
        if (arg[length] == '\0') {
            value = nullptr;
            return option;
        }
        if (arg[length] == '=') {
            value = arg + length + 1;
            return option;
        }
    }
    return nullptr;
}

std::optional<quint8> parseCharset(const char *text)
{
    char *end = nullptr;
    if (!*text || *text < '0' || *text > '9')
        return std::nullopt;
    const unsigned long value = std::strtoul(text, &end, 10);
    if (*end || value > 255)
        return std::nullopt;
    return quint8(value);
}

// The end of an output line: the list's count and cues; then the line goes out.
void endLineWithList(JsonWriter &out, const SubtitleStore &store)
{
    out.put(",\"count\":");
    CueListJson::appendNumber(out, int(store.Cnt1));
    out.put(",\"cues\":");
    CueListJson::appendCues(out, store.Subt1, store.Cnt1);
    out.put("}\n");
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    quint8 charset = 1;
    std::optional<quint8> thenCharset;
    std::vector<const char *> files;
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const char *arg = argv[i];
        const char *valueText = nullptr;
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded && std::strcmp(arg, "--help") == 0) {
            return printHelp();
        } else if (!optionsEnded && std::strcmp(arg, "--version") == 0) {
            return printVersion();
        } else if (const char *option = optionsEnded ? nullptr : charsetOption(arg, valueText)) {
            if (!valueText) {
                if (i + 1 >= argc)
                    return usageError(QByteArray("option '") + option + "' needs a charset number");
                valueText = argv[++i];
            }
            const auto value = parseCharset(valueText);
            if (!value) {
                return usageError(QByteArray("option '") + option
                                  + "' takes a charset number from 0 to 255, not '" + valueText + "'");
            }
            (option[2] == 'c' ? charset : thenCharset.emplace()) = *value;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            return usageError(QByteArray("unknown option '") + arg + "'");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        return usageError("no file given");

    // A list takes about four times its file in memory.
    std::int64_t listBytes = 0;
    for (const char *file : files) {
        struct stat info {};
        if (::stat(file, &info) == 0 && S_ISREG(info.st_mode))
            listBytes = std::max<std::int64_t>(listBytes, 4 * std::int64_t(info.st_size));
    }
    prepareHeapForList(listBytes);

    SubtitleStore store;
    store.setFontCharsetSource([charset] { return charset; });
    bool anyError = false;
    // Each line goes out as it is made: a long list is never held whole as text.
    JsonWriter out(stdout);
    for (const char *file : files) {
        // The name as the system gave it: it need not be valid UTF-8.
        const QByteArray name(file);
        const bool accepted = store.LoadSubtitlesFromSystemName(store.Cnt1, name);
        const QString error = store.LoadError();
        out.put("{\"file\":");
        CueListJson::appendSystemName(out, name);
        out.put(",\"result\":");
        out.put(accepted ? "\"accepted\"" : error.isEmpty() ? "\"refused\"" : "\"error\"");
        if (!accepted && !error.isEmpty()) {
            anyError = true;
            out.put(",\"message\":");
            CueListJson::appendString(out, error.simplified());
        }
        if (!accepted) {
            out.put(",\"reason\":");
            CueListJson::appendString(out, store.loadFailure().text().simplified());
        }
        endLineWithList(out, store);
    }
    if (thenCharset) {
        store.RecodeSubtitles(store.Cnt1, CharsetToCodePage(*thenCharset));
        out.put("{\"file\":null,\"result\":\"recoded\"");
        endLineWithList(out, store);
    }
    // Output that did not all arrive (a full disk, a closed pipe) is no success.
    if (!out.flush() || std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::fprintf(stderr, "srtdump: cannot write the output\n");
        return 1;
    }
    const int status = anyError ? 1 : 0;
#ifndef __SANITIZE_ADDRESS__
    // Everything is written and checked, and nothing else is held that must be
    // closed or written: the list and the reader's state are only memory, which
    // the system takes back at once. Freeing a long list piece by piece at exit
    // costs more than a tenth of a run, so leave without destructors.
    std::_Exit(status);
#else
    // Sanitizer builds take the ordinary way out so that the leak check still sees
    // everything the reader allocated freed.
    return status;
#endif
}
