#include "formats/AssReader.h"

#include "formats/AssEventText.h"
#include "formats/FormatText.h"

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Splits value at commas into at most count fields, the last taking the rest of
// the line; every field but such a last one is trimmed. Returns how many there are.
int splitFields(QStringView value, int count, std::vector<QStringView> &fields)
{
    fields.clear();
    qsizetype from = 0;
    while (int(fields.size()) + 1 < count) {
        const qsizetype comma = value.indexOf(u',', from);
        if (comma < 0)
            break;
        fields.push_back(FormatText::trimmed(value.sliced(from, comma - from)));
        from = comma + 1;
    }
    if (count > 0) {
        const QStringView rest = value.sliced(from);
        fields.push_back(int(fields.size()) + 1 == count ? rest : FormatText::trimmed(rest));
    }
    return int(fields.size());
}

// A style flag: true for an integer other than 0 ("-1", "1").
bool isOn(QStringView field)
{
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

int columnOf(const std::vector<QStringView> &names, QStringView wanted)
{
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (sameName(names[i], wanted))
            return int(i);
    }
    return -1;
}

bool flagAt(const std::vector<QStringView> &fields, int column)
{
    return column >= 0 && column < int(fields.size()) && isOn(fields[std::size_t(column)]);
}

} // namespace

bool AssReader::readTime(QStringView field, double &milliseconds)
{
    using FormatText::readDigits;
    qint64 parts[3] = {0, 0, 0};
    qsizetype at = 0;
    for (int i = 0; i < 3; ++i) {
        const qsizetype end = readDigits(field, at, parts[i]);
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
        if (end - at < 9) {
            fraction = fraction * 10 + (field[end].unicode() - u'0');
            scale *= 10;
        }
    }
    if (end == at || end != field.size())
        return false;
    milliseconds = double(((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000)
                   + double(fraction * 1000) / double(scale);
    return true;
}

void AssReader::addLine(QStringView line)
{
    const QStringView text = FormatText::trimmed(line);
    if (text.isEmpty())
        return;
    if (text.front() == u'[' && text.back() == u']') {
        startSection(text.sliced(1, text.size() - 2));
        return;
    }
    if (m_section == Section::Other)
        return;
    const qsizetype colon = line.indexOf(u':');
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
        readStyleFormat(u"Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, OutlineColour, "
                        u"BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, Spacing, "
                        u"Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, MarginV, "
                        u"Encoding");
    } else if (sameName(name, u"V4 Styles")) {
        m_section = Section::V4Styles;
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

std::vector<QStringView> &AssReader::fieldsAtEveryComma(QStringView value)
{
    splitFields(value, int(value.count(u',')) + 1, m_fields);
    for (QStringView &field : m_fields)
        field = FormatText::trimmed(field);
    return m_fields;
}

void AssReader::readStyleFormat(QStringView value)
{
    const std::vector<QStringView> &names = fieldsAtEveryComma(value);
    m_styleColumns = {columnOf(names, u"Name"), columnOf(names, u"Bold"), columnOf(names, u"Italic"),
                      columnOf(names, u"Underline"), columnOf(names, u"StrikeOut")};
}

void AssReader::readStyle(QStringView value)
{
    // Only Dialogue lines keep commas in their last field: a style has no text.
    const std::vector<QStringView> &fields = fieldsAtEveryComma(value);
    const QStringView name = m_styleColumns.name >= 0 && m_styleColumns.name < int(fields.size())
                                 ? fields[std::size_t(m_styleColumns.name)]
                                 : QStringView();
    TFontStyles flags = 0;
    flags |= flagAt(fields, m_styleColumns.bold) ? fsBold : 0;
    flags |= flagAt(fields, m_styleColumns.italic) ? fsItalic : 0;
    flags |= flagAt(fields, m_styleColumns.underline) ? fsUnderline : 0;
    flags |= flagAt(fields, m_styleColumns.strikeOut) ? fsStrikeOut : 0;
    m_styleFlags[std::size_t(styleIndex(name))] = flags;
}

void AssReader::readEventFormat(QStringView value)
{
    const std::vector<QStringView> &names = fieldsAtEveryComma(value);
    m_eventColumns = {int(names.size()), columnOf(names, u"Start"), columnOf(names, u"End"),
                      columnOf(names, u"Style"), columnOf(names, u"Text")};
}

int AssReader::styleIndex(QStringView name)
{
    if (m_lastStyleIndex >= 0 && name == m_lastStyleName)
        return m_lastStyleIndex;
    const QString key = name.toString().toCaseFolded();
    auto found = m_styleIndexes.constFind(key);
    if (found == m_styleIndexes.cend()) {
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
    if (splitFields(value, columns.count, m_fields) < columns.count || columns.start < 0
        || columns.end < 0 || columns.text < 0)
        return;
    double start = 0, end = 0;
    if (!readTime(FormatText::trimmed(m_fields[std::size_t(columns.start)]), start)
        || !readTime(FormatText::trimmed(m_fields[std::size_t(columns.end)]), end) || !(end > start))
        return;
    TimedEvent event;
    m_text.resize(0); // keeps its capacity
    AssEventText::append(m_fields[std::size_t(columns.text)], m_wrapStyle == 2, m_line, m_text,
                         event.Style);
    if (m_text.isEmpty())
        return;
    event.Show = timeFromMilliseconds(start);
    event.Hide = timeFromMilliseconds(end);
    event.Text = QString(m_text.constData(), m_text.size());
    int style = -1;
    if (columns.style >= 0) {
        QStringView name = FormatText::trimmed(m_fields[std::size_t(columns.style)]);
        if (name.startsWith(u'*'))
            name = name.sliced(1);
        style = styleIndex(name);
    }
    m_events.push_back(std::move(event));
    m_eventStyles.push_back(style);
}

std::vector<TimedEvent> AssReader::takeEvents()
{
    for (std::size_t i = 0; i < m_events.size(); ++i) {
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
