#include "app/CommandLine.h"

#include <QDir>

CommandLine CommandLine::parse(const QStringList &arguments, const QString &currentDir)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (argument.isEmpty()) {
            line.notes << QStringLiteral("ignoring an empty argument");
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-'))) {
            line.notes << QStringLiteral("ignoring \"%1\": the program has no options").arg(argument);
        } else if (!line.file.isEmpty()) {
            line.notes << QStringLiteral("ignoring \"%1\": only one subtitle file is opened").arg(argument);
        } else {
            line.file = QDir::cleanPath(QDir(currentDir).absoluteFilePath(argument));
        }
    }
    return line;
}
