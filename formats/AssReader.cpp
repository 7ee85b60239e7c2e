/*
 * Turns the lines of an ASS or SSA script into timed events, keeping just enough state to need
 * each line once. A section header chooses how the following lines are read and sets standard
 * columns, which a Format line then replaces. Dialogue lines become events at once, but each holds
 * only an index into the style flags. takeEvents joins the two, so it must come after the last
 * line.
 */
#include "formats/AssReader.h"

#include "formats/AssEventText.h"
#include "formats/CueTextBuilder.h"
#include "formats/FormatText.h"

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Hands each field of value to take(index, field), fields running between
// commas; with count above 0 the count-th field takes the rest of the line,
// commas included, and is not trimmed; every other field is. Returns how many
// fields there were. Nothing is kept of fields no one wants, so a line of
// millions of commas costs one pass.
template<typename Take>
int forEachField(QStringView value, int count, Take take)
{
    qsizetype from = 0;
    for (int index = 0;; ++index) {
        // With a count of 3, "a, b,c, d" gives "a", "b" and "c, d"; with 0, every comma splits.
        const bool rest = count > 0 && index + 1 == count;
        const qsizetype comma = rest ? -1 : FormatText::find(value, u',', from);
        if (comma < 0) {
            // Even an empty value hands over one empty field, so the returned number is at least
            // 1.
            const QStringView field = value.sliced(from);
            take(index, rest ? field : FormatText::trimmed(field));
            return index + 1;
        }
        take(index, FormatText::trimmed(value.sliced(from, comma - from)));
        from = comma + 1;
    }
}

// A style flag: true for an integer other than 0 ("-1", "1").
bool isOn(QStringView field)
{
    // One sign at most is skipped: "-1" is on, while "0", "--1" and "1.5" are off.
    if (!field.isEmpty() && (field.front() == u'-' || field.front() == u'+'))
        field = field.sliced(1);
    if (field.isEmpty())
        return false;
    for (const QChar c : field) {
        if (!FormatText::isDigit(c))
            return false;
    }
    return FormatText::anyNonZeroDigit(field);
}

} // namespace

bool AssReader::readTime(QStringView field, double &milliseconds)
{
    using FormatText::readDigits;
    qint64 parts[3] = {0, 0, 0};
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype end = readDigits(field, at, parts[i]);
        // Each of the three numbers needs a digit, at most nine significant ones (readDigits gives
        // -1 beyond that), and a separator after it, so "0:00:01" without a fraction fails.
        if (end == at || parts[i] < 0 || end >= field.size())
            return false;
        const QChar separator = field[end];
        if (i < 2 ? separator != u':' : (separator != u'.' && separator != u','))
            return false;
        at = end + 1;
    }
    // The fraction's digits past the ninth are below a nanosecond.
    qint64 fraction = 0;
    qint64 scale = 1;
    qsizetype end = at;
    for (; end < field.size() && FormatText::isDigit(field[end]); ++end) {
        // Digits beyond the ninth are still walked over, so that the check below sees the true end
        // of the field, but they no longer enter the sum and cannot overflow it.
        if (end - at < 9) {
            fraction = fraction * 10 + (field[end].unicode() - u'0');
            scale *= 10;
        }
    }
    if (end == at || end != field.size())
        return false;
    // "0:01:02.50" gives 62 whole seconds, 62000, plus 50 * 1000 / 100 = 500, so 62500
    // milliseconds.
    milliseconds = double(((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000)
                   + double(fraction * 1000) / double(scale);
    return true;
}

void AssReader::addLine(QStringView line)
{
    const QStringView text = FormatText::trimmed(line);
    if (text.isEmpty())
        return;
    // One character cannot be both brackets, so the text has at least two here and the length
    // passed to sliced is never negative.
    if (text.front() == u'[' && text.back() == u']') {
        startSection(text.sliced(1, text.size() - 2));
        return;
    }
    if (m_section == Section::Other)
        return;
    // The first colon ends the key; later ones, as in the times of a Dialogue line, stay in the
    // value.
    const qsizetype colon = FormatText::find(line, u':');
    if (colon < 0)
        return;
    const QStringView key = FormatText::trimmed(line.first(colon));
    QStringView value = line.sliced(colon + 1);
    while (!value.isEmpty() && value.front() == u' ')
        value = value.sliced(1);
    switch (m_section) {
    case Section::Other:
        return;
    case Section::ScriptInfo:
        if (sameName(key, u"WrapStyle")) {
            qint64 wrap = 0;
            const QStringView number = FormatText::trimmed(value);
            // The whole value must be digits: "2" gives 2, "2x" gives 0. An empty value would pass
            // the length comparison, 0 == 0, hence the second test. Only 2 matters later, when
            // readDialogue decides whether \n breaks a line.
            m_wrapStyle = FormatText::readDigits(number, 0, wrap) == number.size() && !number.isEmpty()
                              ? int(wrap)
                              : 0;
        }
        return;
    case Section::V4PlusStyles:
    case Section::V4Styles:
        if (sameName(key, u"Style"))
            readStyle(value);
        else if (sameName(key, u"Format"))
            readStyleFormat(value);
        return;
    case Section::Events:
        if (sameName(key, u"Dialogue"))
            readDialogue(value);
        else if (sameName(key, u"Format"))
            readEventFormat(value);
        return;
    }
}

void AssReader::startSection(QStringView name)
{
    if (sameName(name, u"Script Info")) {
        m_section = Section::ScriptInfo;
    } else if (sameName(name, u"V4+ Styles")) {
        m_section = Section::V4PlusStyles;
        // Setting the columns at the header lets a section without a Format line be read, and
        // keeps a format from an earlier section from leaking into this one.
        readStyleFormat(u"Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                        u"BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                        u"Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
                        u"Encoding");
    } else if (sameName(name, u"V4 Styles")) {
        m_section = Section::V4Styles;
        // This list has no Underline or StrikeOut, so those columns stay -1 and match no field.
        readStyleFormat(u"Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, TertiaryColour, "
                        u"BackColour, Bold, Italic, BorderStyle, Outline, Shadow, Alignment, MarginL, "
                        u"MarginR, MarginV, AlphaLevel, Encoding");
    } else if (sameName(name, u"Events")) {
        m_section = Section::Events;
        m_sawEvents = true;
        readEventFormat(u"Layer, Start, End, Style, Name, MarginL, MarginR, MarginV, Effect, Text");
    } else {
        m_section = Section::Other;
    }
}

void AssReader::readStyleFormat(QStringView value)
{
    m_styleColumns = StyleColumns();
    forEachField(value, 0, [this](int index, QStringView name) {
        for (auto [wanted, column] : {std::pair{u"Name", &StyleColumns::name}, std::pair{u"Bold", &StyleColumns::bold},
                                      std::pair{u"Italic", &StyleColumns::italic},
                                      std::pair{u"Underline", &StyleColumns::underline},
                                      std::pair{u"StrikeOut", &StyleColumns::strikeOut}}) {
            // The first column of a name wins when the format repeats it; unknown names are passed
            // over but still count towards the index.
            if (m_styleColumns.*column < 0 && sameName(name, wanted))
                m_styleColumns.*column = index;
        }
    });
}

void AssReader::readStyle(QStringView value)
{
    // Only Dialogue lines keep commas in their last field: a style has no text.
    const StyleColumns &columns = m_styleColumns;
    QStringView name;
    TFontStyles flags = 0;
    forEachField(value, 0, [&](int index, QStringView field) {
        if (index == columns.name)
            name = field;
        if (isOn(field)) {
            flags |= index == columns.bold ? fsBold : 0;
            flags |= index == columns.italic ? fsItalic : 0;
            flags |= index == columns.underline ? fsUnderline : 0;
            flags |= index == columns.strikeOut ? fsStrikeOut : 0;
        }
    });
    // Assigned, not combined, so a later line for the same style replaces all its flags. The index
    // stays the same, which lets events read earlier see the new flags.
    m_styleFlags[std::size_t(styleIndex(name))] = flags;
}

void AssReader::readEventFormat(QStringView value)
{
    EventColumns columns;
    // The number of columns is kept as well: readDialogue passes it back to forEachField, so that
    // the last column swallows the remaining commas. With the standard ten columns, a text "Hi,
    // you" stays whole.
    columns.count = forEachField(value, 0, [&columns](int index, QStringView name) {
        for (auto [wanted, column] : {std::pair{u"Start", &EventColumns::start}, std::pair{u"End", &EventColumns::end},
                                      std::pair{u"Style", &EventColumns::style},
                                      std::pair{u"Text", &EventColumns::text}}) {
            if (columns.*column < 0 && sameName(name, wanted))
                columns.*column = index;
        }
    });
    m_eventColumns = columns;
}

int AssReader::styleIndex(QStringView name)
{
    // Compares the exact spelling, which spares the case folding and the hash lookup while
    // consecutive names are the same; another spelling takes the slower path to the same index.
    if (m_lastStyleIndex >= 0 && name == m_lastStyleName)
        return m_lastStyleIndex;
    const QString key = name.toString().toCaseFolded();
    auto found = m_styleIndexes.constFind(key);
    if (found == m_styleIndexes.cend()) {
        // The new index is the size of m_styleFlags before the push, so the map and the vector
        // must grow together. Entries are never removed, which keeps the indexes held by events
        // valid.
        found = m_styleIndexes.insert(key, int(m_styleFlags.size()));
        m_styleFlags.push_back(0); // a style no Style line gives has no flags
    }
    m_lastStyleName = name.toString();
    m_lastStyleIndex = found.value();
    return m_lastStyleIndex;
}

void AssReader::readDialogue(QStringView value)
{
    const EventColumns &columns = m_eventColumns;
    // Times and text are required; a format without a Style column still gives events, just
    // without style flags.
    if (columns.start < 0 || columns.end < 0 || columns.text < 0)
        return;
    QStringView startField, endField, styleField, textField;
    const int fields = forEachField(value, columns.count, [&](int index, QStringView field) {
        if (index == columns.start)
            startField = field;
        if (index == columns.end)
            endField = field;
        if (index == columns.style)
            styleField = field;
        if (index == columns.text)
            textField = field;
    });
    double start = 0, end = 0;
    // A line with fewer fields than the format is dropped, as is an event that does not end after
    // it starts. The times are trimmed again because the last column comes untrimmed, and a format
    // may put a time there.
    if (fields < columns.count || !readTime(FormatText::trimmed(startField), start)
        || !readTime(FormatText::trimmed(endField), end) || !(end > start))
        return;
    TimedEvent event;
    AssEventText::read(textField, m_wrapStyle == 2, m_text, event.Style);
    if (m_text.isEmpty())
        return;
    event.Show = timeFromMilliseconds(start);
    event.Hide = timeFromMilliseconds(end);
    event.Text = takeCueText(m_text);
    int style = -1;
    if (columns.style >= 0) {
        QStringView name = FormatText::trimmed(styleField);
        // One leading asterisk is dropped, so "*Default" finds the style "Default".
        if (name.startsWith(u'*'))
            name = name.sliced(1);
        style = styleIndex(name);
    }
    // Both vectors grow together, one entry per event, as takeEvents pairs them by position; every
    // return for a rejected line comes before this.
    m_events.push_back(std::move(event));
    m_eventStyles.push_back(style);
}

std::vector<TimedEvent> AssReader::takeEvents()
{
    for (std::size_t i = 0; i < m_events.size(); ++i) {
        // Flags are added to those from the event's own tags, so a style can turn bold on but
        // never off. An index of -1 marks an event without a style.
        if (m_eventStyles[i] >= 0)
            m_events[i].Style |= m_styleFlags[std::size_t(m_eventStyles[i])];
    }
    m_eventStyles.clear();
    return std::move(m_events);
}

QString AssReader::noEventReason() const
{
    return m_sawEvents ? QStringLiteral("ASS: no event could be read")
                       : QStringLiteral("ASS: no [Events] section");
}
