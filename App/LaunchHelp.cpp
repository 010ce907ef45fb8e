#include "App/LaunchHelp.h"

#include "Core/Navigation/Section.h"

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
        "\n"
        "  -section NAME          open the main window on a section (name or sidebar title)\n"
        "  -launch.section TITLE  the same, by the exact sidebar title\n"
        "  -scan PATH             start a storage scan of a folder or volume (~ is the home folder)\n"
        "  -runCheckup YES        start a checkup\n"
        "  -openPopover YES       open the tray popover instead of the main window\n"
        "  -trayOnly YES          start in the tray alone, without the main window\n"
        "  -selectProcess TEXT    select the first process whose name holds TEXT on the Processes screen\n"
        "  -autoRun YES           start the shown screen's scan or check at once\n"
        "  -snapshot FILE.png     headless: show the window, write a PNG of it to FILE and quit\n"
        "  -snapshotHeight N      with -snapshot: a window 1180 wide and N high (above 200)\n"
        "  -snapshotDelay SECS    with -snapshot: the wait before the image is taken (default 3)\n"
        "  -browserFolder PATH    open the storage browser on a folder (also -browserSearch,\n"
        "                         -browserRoot, -browserSort, -browserChip, -browserSelect)\n"
        "\n"
        "  --help, -help          print this text and exit\n"
        "  --version              print the version and exit\n"
        "\n"
        "Sections: ");
    // Wrapped at the width of the lines above.
    int column = 10;
    for (int i = 0; i < sections.size(); ++i) {
        const QString item = sections[i] + (i + 1 < sections.size() ? QStringLiteral(",") : QString());
        if (i > 0) {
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
