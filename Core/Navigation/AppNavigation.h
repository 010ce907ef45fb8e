#pragma once
// The main window's current section, and the routing of the outside ways in (launch arguments,
// `rurodida:` links, a second start) to the few things the shell does with them.
#include "Core/Navigation/Section.h"

#include <QObject>
#include <QStringList>
#include <optional>

class Settings;

class AppNavigation : public QObject {
    Q_OBJECT
    // The case name (`overview`), which is what QML compares and assigns.
    Q_PROPERTY(QString section READ sectionName WRITE setSectionName NOTIFY sectionChanged)
public:
    explicit AppNavigation(QObject* parent = nullptr) : QObject(parent) {}
    // The main window's navigation; tests make their own.
    static AppNavigation& shared();

    Section section() const { return m_section; }
    // Every assignment is announced, the current value too; views decide whether it is news.
    void setSection(Section s);
    QString sectionName() const { return m_section.caseName(); }
    // An unknown name changes nothing.
    void setSectionName(const QString& caseName);

signals:
    void sectionChanged();

private:
    Section m_section = Section::overview;
};

// What launch arguments, links and a second start may ask of the application shell.
class ShellActions {
public:
    virtual ~ShellActions() = default;
    virtual void showMain(std::optional<Section> section) = 0;
    virtual void setSection(Section section) = 0;
    virtual void scan(const QString& path) = 0;
    virtual void runCheckup() = 0;
    // A checkup a link asked for: any program can open a link, so its disk test (a large file
    // written and read) waits for the person's yes.
    virtual void runCheckupFromLink() = 0;
    virtual bool hasCheckupReport() const = 0;
    virtual void startSnapshot(const QString& path) = 0;
    virtual void openPopoverLater() = 0;
};

namespace LaunchRouting {
// The launch keys in their order; exactly one of screenshot, delayed popover or main window.
void handleArguments(const Settings& settings, ShellActions& shell);
// One `rurodida:` link. Links only navigate (and may start a checkup); other schemes are ignored.
void handleURL(const QString& url, ShellActions& shell);
// The arguments a second start hands over: its links, else `-section`/`-launch.section`, else
// a plain reopen. Nothing handed over scans, writes files or changes the machine.
void handleHandOff(const QStringList& argv, ShellActions& shell);
// The links among program arguments.
QStringList urlsIn(const QStringList& argv);
QString expandTilde(const QString& path);
} // namespace LaunchRouting
