// libFuzzer target: the settings file reader on any bytes. Reads every key the
// program reads, writes some back, saves, and reads the saved file again.

#include "FuzzFile.h"
#include "FuzzHeap.h"

#include "settings/IniFile.h"

#include <cstdio>
#include <cstdlib>

namespace {

struct Key
{
    const char16_t *section;
    const char16_t *key;
};

// The sections and keys asked for in every input, as string literals that live as long as the
// program.
constexpr Key Keys[] = {
    {u"Position", u"Left"}, {u"Position", u"Top"},     {u"File1", u"Name"},
    {u"Font1", u"Name"},    {u"Font1", u"Size"},       {u"Font1", u"Charset"},
    {u"Font1", u"Bold"},    {u"Font1", u"Italic"},     {u"Addresses", u"HomePage"},
    {u"Addresses", u"Downloads"}, {u"Addresses", u"VersionInfo"},
};

// The limit is 4 MiB plus 8 bytes for each input byte, so a 1000-byte input may reach 4202304
// bytes.
constexpr std::size_t FixedAllowance = 4u << 20;
constexpr std::size_t BytesPerInputByte = 8;

[[noreturn]] void fail(const char *what)
{
    std::fprintf(stderr, "fuzz_inifile: %s\n", what);
    std::abort();
}

void readAll(const IniFile &ini)
{
    for (const Key &k : Keys) {
        const QString section = QString::fromUtf16(k.section);
        const QString key = QString::fromUtf16(k.key);
        // The reader has to cut long values itself; a longer one here stops the run.
        if (ini.readString(section, key, QString()).size() > IniFile::MaxTextLength)
            fail("a value longer than the longest");
        (void)ini.readInteger(section, key, 7);
        (void)ini.readBool(section, key, true);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString name = FuzzFile::write(data, size);
    // Started after the input is written, so that the helper's own strings are not counted.
    FuzzHeap::startPeak();
    {
        IniFile ini(name);
        // Checked straight after the constructor, so it measures loading alone and not the reads
        // and writes below.
        if (FuzzHeap::peakSinceStart() > FixedAllowance + BytesPerInputByte * size)
            fail("memory far beyond the input's size");
        readAll(ini);
        ini.writeInteger(QStringLiteral("Position"), QStringLiteral("Left"), -20);
        ini.writeBool(QStringLiteral("Font1"), QStringLiteral("Bold"), true);
        ini.writeString(QStringLiteral("File1"), QStringLiteral("Name"), QStringLiteral("/films/a.srt"));
        ini.writeString(QStringLiteral("New Section"), QStringLiteral("Key"), QStringLiteral("v"));
        const QString saved = FuzzFile::scratchName();
        // Saved under the second name, so the input file stays as it was.
        if (!ini.saveTo(saved))
            fail("the save failed");
        const IniFile back(saved);
        readAll(back);
        // The default is 0, so a lost key is noticed as well as a changed value.
        if (back.readInteger(QStringLiteral("Position"), QStringLiteral("Left"), 0) != -20)
            fail("a written integer did not come back");
    }
    return 0;
}
