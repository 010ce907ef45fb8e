#pragma once
// The main window's sections in sidebar order, their seven sidebar groups, and the sidebar's
// hidden sections, custom order and folded groups as the settings describe them.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Settings;

class Section {
public:
    enum Case : int {
#define SECTION(caseName, title, symbol, screen, pageModel) caseName,
#include "Core/Navigation/Sections.def"
#undef SECTION
    };
    static constexpr int count = 0
#define SECTION(caseName, title, symbol, screen, pageModel) +1
#include "Core/Navigation/Sections.def"
#undef SECTION
        ;

    constexpr Section(Case c = overview) : m_case(c) {}
    constexpr Case value() const { return m_case; }
    constexpr operator Case() const { return m_case; }

    // The sidebar title; also the section's identity in lists and settings.
    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString symbol() const;
    // The name the case goes by in typed lookups (`ssd`, `keepAwake`).
    QString caseName() const;
    // The screen's file in the QML module, without ".qml" (`Alerts/OverviewView`).
    QString screen() const;
    // The QML type the screen takes its state from (`ProcessesPage`); empty where it binds to the
    // engines alone.
    QString pageModel() const;

    static const QList<Section>& allCases();
    // Exact title, same characters and case.
    static std::optional<Section> fromRawValue(const QString& title);
    // Percent-decoded when that works, lower-cased, matched against case names, then titles.
    static std::optional<Section> fromTypedName(const QString& name);
    static std::optional<Section> fromCaseName(const QString& name);

    struct Group {
        QString title;
        QList<Section> members;
        bool operator==(const Group&) const = default;
    };
    static const QList<Group>& groups();
    static QList<Group> orderedGroups(const QStringList& order);
    static QList<Group> visibleGroups(const QString& hiddenRaw, const QString& orderRaw);
    // Reads `sidebar.hidden` and `sidebar.order` on every call.
    static QList<Group> visibleGroups();

private:
    Case m_case;
};

namespace SidebarCollapse {
// Every group title except "Monitor", in group order.
QString defaultRaw();
QString toggling(const QString& raw, const QString& group);
QString expanding(const QString& raw, const QString& group);
std::optional<QString> groupOf(Section section);
} // namespace SidebarCollapse

namespace SidebarList {
// A comma list: split at every comma, empty pieces dropped, nothing trimmed.
QStringList read(const QString& raw);
// Sorted by code point and joined with ",".
QString write(QStringList titles);
// The change key of the sidebar: hidden, order and accent texts joined with "|"; a value that
// is not text counts as empty. `sidebar.collapsed` is deliberately not part of it.
QString changeKey(const Settings& settings);
QString changeKey();
} // namespace SidebarList

// Percent-decoding that fails (nothing) on a stray "%" or bytes that are not UTF-8.
std::optional<QString> percentDecoded(const QString& text);
