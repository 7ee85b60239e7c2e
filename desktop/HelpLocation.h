#pragma once

#include <QString>

// Where Help > Help finds its help: the compiled help file in "Help" beside the
// executable where one exists, otherwise the HTML guide installed with the program.
class HelpLocation
{
public:
    // appDir is the executable's folder; guideFromAppDir the guide's folder relative to it.
    explicit HelpLocation(const QString &appDir, const QString &guideFromAppDir = installedGuideFolder());

    static QString installedGuideFolder();

    QString compiledHelp() const { return m_compiledHelp; }
    QString guide() const { return m_guide; }
    // The first of the two that exists; empty when neither does.
    QString fileToOpen() const;

private:
    QString m_compiledHelp;
    QString m_guide;
};
