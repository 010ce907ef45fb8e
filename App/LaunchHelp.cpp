/*
 * Decides from the first argument whether there is text to print instead of starting, and builds
 * the help from the program's own tables. Launch keys come from SettingKinds and section names
 * from Section, so a new entry in either shows up without a change here. Nothing is printed here;
 * the text is returned.
 */
#include "App/LaunchHelp.h"

#include "Core/Base/SettingKinds.h"
#include "Core/Navigation/Section.h"

// Index 0 is the program itself. With nothing after it, value(1) gives an empty string, which
// matches no case, so the result is nullopt.
std::optional<QString> LaunchHelp::answer(const QStringList& arguments) {
    // Only a first argument asks: a later "-help" is the value of a key ("-scan -help").
    const QString first = arguments.value(1);
    if (first == QLatin1String("--help") || first == QLatin1String("-help") || first == QLatin1String("-h"))
        return helpText();
    if (first == QLatin1String("--version") || first == QLatin1String("-version"))
        return QStringLiteral("Rurodida %1\n").arg(QLatin1String(kVersion));
    return std::nullopt;
}

QString LaunchHelp::helpText() {
    QStringList sections;
    for (const Section& s : Section::allCases())
        sections << s.caseName();
    QString text = QStringLiteral(
        "Usage: Rurodida [-key value]...\n"
        "\n"
        "A system monitor that lives in the tray and in one main window. Every setting can be given\n"
        "for this run as -key value; these keys act at launch:\n"
        "\n");
    for (const SettingKinds::LaunchLine& line : SettingKinds::launchLines()) {
        // Padded to 24 characters so the help texts line up: "  -scan path" has 12 and gets 12
        // spaces. A longer name is not cut, it just pushes its help to the right.
        const QString name = QStringLiteral("  -") + line.key + QLatin1Char(' ') + line.argument;
        text += name.leftJustified(24) + QLatin1Char(' ') + line.help + QLatin1Char('\n');
    }
    text += QStringLiteral("\n"
                           "  --help, -help          print this text and exit\n"
                           "  --version              print the version and exit\n"
                           "\n"
                           "Sections: ");
    // Wrapped at the width of the lines above.
    int column = 10;
    for (int i = 0; i < sections.size(); ++i) {
        // The comma belongs to the item, so a wrapped line never begins with one.
        const QString item = sections[i] + (i + 1 < sections.size() ? QStringLiteral(",") : QString());
        if (i > 0) {
            // The 1 is the space before the item. At column 85 an item of 8 characters reaches 94
            // and stays; one of 9 moves to a new line, indented by the 10 characters of "Sections:
            // ".
            if (column + 1 + item.size() > 94) {
                text += QStringLiteral("\n          ");
                column = 10;
            } else {
                text += QLatin1Char(' ');
                ++column;
            }
        }
        text += item;
        column += int(item.size());
    }
    return text + QStringLiteral("\n");
}
