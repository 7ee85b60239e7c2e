// srtdump [--charset N] [--then-charset M] FILE...
//
// Shows how the program reads subtitle files: loads each FILE in turn into one
// cue list with the program's own reader and prints the list after each load as
// one line of JSON; with --then-charset, re-decodes the list for charset M at the
// end as the font command does and prints it once more.
// Exit status: 0 when every file was accepted or refused, 1 when a file could
// not be read or the output could not be written, 2 on bad usage.

#include "CueListJson.h"

#include "subtitles/SubtitleStore.h"
#include "subtitles/UConversion.h"

#include <cstdio>
#include <cstring>
#include <optional>

namespace {

constexpr char Usage[] = "usage: srtdump [--charset N] [--then-charset M] FILE...\n";

int usageError(const char *message)
{
    std::fprintf(stderr, "srtdump: %s\n%s", message, Usage);
    return 2;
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

void printLine(QByteArray &line)
{
    line += '\n';
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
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
        if (!optionsEnded && std::strcmp(arg, "--") == 0) {
            optionsEnded = true;
        } else if (!optionsEnded
                   && (std::strcmp(arg, "--charset") == 0
                       || std::strcmp(arg, "--then-charset") == 0)) {
            if (i + 1 >= argc)
                return usageError("an option needs a charset number");
            const auto value = parseCharset(argv[++i]);
            if (!value)
                return usageError("a charset is a number from 0 to 255");
            (arg[2] == 'c' ? charset : thenCharset.emplace()) = *value;
        } else if (!optionsEnded && arg[0] == '-' && arg[1] != '\0') {
            return usageError("unknown option");
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty())
        return usageError("no file given");

    SubtitleStore store;
    store.setFontCharsetSource([charset] { return charset; });
    bool anyError = false;
    for (const char *file : files) {
        // The name as the system gave it: it need not be valid UTF-8.
        const QByteArray name(file);
        const bool accepted = store.LoadSubtitlesFromSystemName(store.Cnt1, name);
        const QString error = store.LoadError();
        QByteArray line = "{\"file\":";
        CueListJson::appendSystemName(line, name);
        line += ",\"result\":";
        line += accepted ? "\"accepted\"" : error.isEmpty() ? "\"refused\"" : "\"error\"";
        if (!accepted && !error.isEmpty()) {
            anyError = true;
            line += ",\"message\":";
            CueListJson::appendString(line, error.simplified());
        }
        if (!accepted) {
            line += ",\"reason\":";
            CueListJson::appendString(line, store.loadFailure().text().simplified());
        }
        line += ",\"count\":";
        line += QByteArray::number(store.Cnt1);
        line += ",\"cues\":";
        CueListJson::appendCues(line, store.Subt1, store.Cnt1);
        line += '}';
        printLine(line);
    }
    if (thenCharset) {
        store.RecodeSubtitles(store.Cnt1, CharsetToCodePage(*thenCharset));
        QByteArray line = "{\"file\":null,\"result\":\"recoded\",\"count\":";
        line += QByteArray::number(store.Cnt1);
        line += ",\"cues\":";
        CueListJson::appendCues(line, store.Subt1, store.Cnt1);
        line += '}';
        printLine(line);
    }
    // Output that did not all reach its reader is a failure, not a success.
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        std::perror("srtdump: cannot write the output");
        return 1;
    }
    return anyError ? 1 : 0;
}
