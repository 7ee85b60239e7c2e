#include "CueListJson.h"

#include "basics/Utf8Validation.h"

#include <QChar>
#include <QString>

#include <array>
#include <bit>
#include <charconv>

#if defined(__x86_64__) || defined(__i386__)
#include <tmmintrin.h>
#endif

namespace CueListJson {

namespace {

// Texts are encoded a slice at a time into the writer's buffer, each slice given
// room for its longest form: six bytes (\uXXXX) per UTF-16 unit.
constexpr std::size_t MaxBytesPerUnit = 6;
constexpr qsizetype SliceUnits = qsizetype(JsonWriter::Capacity / MaxBytesPerUnit);

char *writeEscape(char *at, char16_t unit)
{
    static constexpr char Hex[] = "0123456789abcdef";
    at[0] = '\\';
    at[1] = 'u';
    at[2] = Hex[(unit >> 12) & 15];
    at[3] = Hex[(unit >> 8) & 15];
    at[4] = Hex[(unit >> 4) & 15];
    at[5] = Hex[unit & 15];
    return at + 6;
}

// An ASCII character that needs a backslash.
char *writeAsciiEscape(char *at, char16_t c)
{
    if (c == u'"' || c == u'\\') {
        *at++ = '\\';
        *at++ = char(c);
        return at;
    }
    if (c == u'\n' || c == u'\r') {
        *at++ = '\\';
        *at++ = c == u'\n' ? 'n' : 'r';
        return at;
    }
    return writeEscape(at, c);
}

// Units below U+0800 that stand for themselves in UTF-8 JSON: all but the
// control characters, quote and backslash.
constexpr std::array<bool, 0x800> Plain = [] {
    std::array<bool, 0x800> plain{};
    for (char16_t c = 0x20; c < 0x800; ++c)
        plain[c] = c != u'"' && c != u'\\';
    return plain;
}();

// One unit (or a pair) of text as JSON; o has room for six bytes.
[[gnu::always_inline]] inline char *encodeUnit(const char16_t *&p, const char16_t *end, char *o)
{
    const char16_t c = *p++;
    if (c < 0x800 && Plain[c]) {
        // Most text: printable ASCII and two-byte letters, written
        // without a branch between the two so that mixed text runs fast.
        const bool wide = c >= 0x80;
        o[0] = char(wide ? 0xc0 | (c >> 6) : c);
        o[1] = char(0x80 | (c & 0x3f));
        o += 1 + int(wide);
    } else if (c < 0x80) {
        o = writeAsciiEscape(o, c);
    } else if (!QChar::isSurrogate(c)) {
        *o++ = char(0xe0 | (c >> 12));
        *o++ = char(0x80 | ((c >> 6) & 0x3f));
        *o++ = char(0x80 | (c & 0x3f));
    } else if (QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p)) {
        const char32_t u = QChar::surrogateToUcs4(c, *p++);
        *o++ = char(0xf0 | (u >> 18));
        *o++ = char(0x80 | ((u >> 12) & 0x3f));
        *o++ = char(0x80 | ((u >> 6) & 0x3f));
        *o++ = char(0x80 | (u & 0x3f));
    } else {
        o = writeEscape(o, c);
    }
    return o;
}

// The text from p to stop, a unit at a time (a pair that straddles stop is read whole).
char *encodeUnits(const char16_t *&p, const char16_t *stop, const char16_t *end, char *o)
{
    while (p < stop)
        o = encodeUnit(p, end, o);
    return o;
}

#if defined(__x86_64__) || defined(__i386__)
// For each set of one-byte units among eight (bit i for unit i), which of the
// sixteen bytes of the eight units' two-byte forms to keep, in order.
constexpr std::array<std::array<quint8, 16>, 256> KeptBytes = [] {
    std::array<std::array<quint8, 16>, 256> kept{};
    for (std::size_t narrow = 0; narrow < 256; ++narrow) {
        std::size_t n = 0;
        for (std::size_t i = 0; i < 8; ++i) {
            kept[narrow][n++] = quint8(2 * i);
            if (!(narrow & (1u << i)))
                kept[narrow][n++] = quint8(2 * i + 1);
        }
        while (n < 16)
            kept[narrow][n++] = 0x80; // a zero byte, written over next
    }
    return kept;
}();

// How many bits of a byte are set.
constexpr std::array<quint8, 256> OneBits = [] {
    std::array<quint8, 256> ones{};
    for (std::size_t i = 0; i < 256; ++i)
        ones[i] = quint8(std::popcount(i));
    return ones;
}();

// Eight units at a time while they stand for themselves in one or two bytes,
// which is nearly all subtitle text, Cyrillic words between ASCII spaces and
// punctuation included: both bytes of every unit are made side by side, then
// the second byte of the one-byte units is squeezed out. The first unit that
// needs more care (a control, quote, backslash, three bytes or more) goes a
// unit at a time, so the bytes are exactly those of encodeUnits.
__attribute__((target("ssse3"))) char *encodeEights(const char16_t *&from, const char16_t *stop,
                                                    const char16_t *end, char *o)
{
    // A copy the bytes written cannot alias, so it stays in a register.
    const char16_t *p = from;
    const __m128i below20 = _mm_set1_epi16(0x1f);
    const __m128i from800 = _mm_set1_epi16(0x800);
    const __m128i from80 = _mm_set1_epi16(0x80);
    const __m128i quote = _mm_set1_epi16(u'"');
    const __m128i backslash = _mm_set1_epi16(u'\\');
    const __m128i low6 = _mm_set1_epi16(0x3f);
    const __m128i lead = _mm_set1_epi16(0xc0);
    const __m128i trail = _mm_set1_epi16(short(0x8000));
    while (stop - p >= 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        // Signed compares: units from U+8000 up are negative and fail the first.
        const __m128i plain = _mm_andnot_si128(
            _mm_or_si128(_mm_cmpeq_epi16(v, quote), _mm_cmpeq_epi16(v, backslash)),
            _mm_and_si128(_mm_cmpgt_epi16(v, below20), _mm_cmplt_epi16(v, from800)));
        const unsigned plainBytes = unsigned(_mm_movemask_epi8(plain));
        const __m128i narrow = _mm_cmplt_epi16(v, from80);
        const __m128i first = _mm_or_si128(_mm_and_si128(narrow, v),
                                           _mm_andnot_si128(narrow, _mm_or_si128(_mm_srli_epi16(v, 6), lead)));
        const __m128i second = _mm_or_si128(_mm_slli_epi16(_mm_and_si128(v, low6), 8), trail);
        const unsigned narrowUnits = unsigned(_mm_movemask_epi8(_mm_packs_epi16(narrow, narrow))) & 0xffu;
        const __m128i kept =
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(KeptBytes[narrowUnits].data()));
        // Sixteen bytes go down whatever the count: the room holds six bytes
        // for each of these eight units.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(o),
                         _mm_shuffle_epi8(_mm_or_si128(first, second), kept));
        // The usual step does not wait on the units to know where the next
        // eight start.
        if (plainBytes == 0xffff) [[likely]] {
            o += 16 - OneBits[narrowUnits];
            p += 8;
            continue;
        }
        const int plainUnits = std::countr_one(plainBytes) / 2;
        o += 2 * plainUnits - OneBits[narrowUnits & ((1u << plainUnits) - 1)];
        p += plainUnits;
        o = encodeUnit(p, end, o);
    }
    from = p;
    return encodeUnits(from, stop, end, o);
}

#endif

// Encodes text, a slice at a time, with encode.
template <char *(*encode)(const char16_t *&, const char16_t *, const char16_t *, char *)>
void appendStringBy(JsonWriter &out, QStringView text)
{
    out.put('"');
    const char16_t *p = text.utf16();
    const char16_t *const end = p + text.size();
    while (p < end) {
        // A pair that straddles the slice's end is read whole: its four bytes
        // fit in the room of the slice's last unit.
        const char16_t *const stop = end - p > SliceUnits ? p + SliceUnits : end;
        char *o = out.room(MaxBytesPerUnit * std::size_t(stop - p));
        o = encode(p, stop, end, o);
        out.commit(o);
    }
    out.put('"');
}

} // namespace

#if defined(__x86_64__) || defined(__i386__)
bool haveSsse3()
{
    static const bool have = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("ssse3") != 0;
    }();
    return have;
}

void appendStringSsse3(JsonWriter &out, QStringView text)
{
    appendStringBy<encodeEights>(out, text);
}
#endif

void appendStringPlain(JsonWriter &out, QStringView text)
{
    appendStringBy<encodeUnits>(out, text);
}

void appendString(JsonWriter &out, QStringView text)
{
#if (defined(__x86_64__) || defined(__i386__)) && !defined(QLT_PLAIN_JSON)
    if (haveSsse3()) {
        appendStringBy<encodeEights>(out, text);
        return;
    }
#endif
    appendStringBy<encodeUnits>(out, text);
}

void appendSystemName(JsonWriter &out, QByteArrayView name)
{
    out.put('"');
    qsizetype i = 0;
    while (i < name.size()) {
        const qsizetype valid = i + Utf8Validation::scan(name.sliced(i)).validLength;
        if (valid > i) {
            QByteArray piece;
            {
                JsonWriter pieceOut(&piece);
                appendString(pieceOut, QString::fromUtf8(name.sliced(i, valid - i)));
            }
            out.put(std::string_view(piece.constData() + 1, std::size_t(piece.size() - 2))); // without its quotes
            i = valid;
        } else {
            out.commit(writeEscape(out.room(MaxBytesPerUnit), char16_t(0xDC00 + quint8(name[i]))));
            ++i;
        }
    }
    out.put('"');
}

void appendNumber(JsonWriter &out, double value)
{
    char *at = out.room(32);
    out.commit(std::to_chars(at, at + 32, value).ptr);
}

void appendNumber(JsonWriter &out, int value)
{
    char *at = out.room(16);
    out.commit(std::to_chars(at, at + 16, value).ptr);
}

void appendCues(JsonWriter &out, const std::vector<TSubT> &list, quint16 count)
{
    out.put('[');
    const std::size_t n = qMin<std::size_t>(count, list.size());
    for (std::size_t i = 0; i < n; ++i) {
        const TSubT &cue = list[i];
        out.put(i > 0 ? ",{\"show\":" : "{\"show\":");
        appendNumber(out, cue.Show);
        out.put(",\"hide\":");
        appendNumber(out, cue.Hide);
        out.put(",\"style\":");
        appendNumber(out, int(cue.Style));
        out.put(",\"text\":");
        appendString(out, cue.Text);
        out.put(",\"orig\":");
        appendString(out, cue.TextOrig);
        out.put('}');
    }
    out.put(']');
}

} // namespace CueListJson
