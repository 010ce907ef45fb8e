/*
 * Edits the two stored lists that shape the sidebar: the hidden sections and their order. Each
 * edit reads the current list, changes it in memory and writes the whole list back.
 */
#include "Core/Onboarding/SidebarSettings.h"

#include "Core/Base/Settings.h"

namespace {
QString text(const Settings& s, const QString& key) {
    const QVariant v = s.object(key);
    // A stored value of another type reads as empty text.
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}
} // namespace

void SidebarSettings::setHidden(Settings& settings, Section section, bool hide) {
    QStringList hidden = SidebarList::read(text(settings, SettingKey::sidebarHidden));
    // Removed first in both cases, so hiding a section twice still leaves one entry.
    hidden.removeAll(section.rawValue());
    if (hide) hidden << section.rawValue();
    settings.set(SettingKey::sidebarHidden, SidebarList::write(hidden));
}

void SidebarSettings::move(Settings& settings, const QList<Section>& members, int index, int offset) {
    const int target = index + offset;
    if (index < 0 || index >= members.size() || target < 0 || target >= members.size()) return;
    QList<Section> moved = members;
    moved.swapItemsAt(index, target);
    QStringList order;
    // With groups A,B and C,D, moving C by 1 stores A,B,D,C: the other groups keep their order and
    // the changed one follows.
    const auto groups = Section::orderedGroups(SidebarList::read(text(settings, SettingKey::sidebarOrder)));
    for (const Section::Group& g : groups)
        for (Section s : g.members)
            if (!members.contains(s)) order << s.rawValue();
    for (Section s : moved)
        order << s.rawValue();
    settings.set(SettingKey::sidebarOrder, order.join(','));
}
