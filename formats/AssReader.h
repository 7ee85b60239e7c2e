#pragma once

#include "formats/EventReader.h"

#include <QHash>
#include <QString>

// Reads ASS and SSA scripts: sections "[Name]" of "Key: value" lines. From
// [Script Info] the WrapStyle; from [V4+ Styles] / [V4 Styles] each style's
// bold, italic, underline and strike-out, by the columns of the section's
// Format line (or the standard ones); from [Events] the Dialogue lines, split by
// its Format line, the last column taking the rest of the line. Names, keys and
// columns match in any case. Every other line is passed over.
class AssReader : public EventReader
{
public:
    void addLine(QStringView line) override;
    std::vector<TimedEvent> takeEvents() override;
    QString noEventReason() const override;

    // A time "H:MM:SS.CC" (or with ","): each field one or more digits taken as
    // it is, the fraction a decimal fraction of a second. False when it does not read.
    static bool readTime(QStringView field, double &milliseconds);

private:
    enum class Section { Other, ScriptInfo, V4PlusStyles, V4Styles, Events };

    // Where a line's fields are, by column; -1 for a column the format lacks.
    struct StyleColumns
    {
        int name = -1, bold = -1, italic = -1, underline = -1, strikeOut = -1;
    };
    struct EventColumns
    {
        int count = 0;
        int start = -1, end = -1, style = -1, text = -1;
    };

    void startSection(QStringView name);
    void readStyleFormat(QStringView value);
    void readStyle(QStringView value);
    void readEventFormat(QStringView value);
    void readDialogue(QStringView value);
    int styleIndex(QStringView name);

    Section m_section = Section::Other;
    bool m_sawEvents = false;
    int m_wrapStyle = 0;
    StyleColumns m_styleColumns;
    EventColumns m_eventColumns;
    // Styles by their case-folded names; events keep an index, as a style may be
    // given again (the later line counts) or only after the events.
    QHash<QString, int> m_styleIndexes;
    std::vector<TFontStyles> m_styleFlags;
    QString m_lastStyleName; // as the last event spelled it, for the usual run of one style
    int m_lastStyleIndex = -1;
    std::vector<TimedEvent> m_events;
    std::vector<int> m_eventStyles;
    QString m_text;
};
