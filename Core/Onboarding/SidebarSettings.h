#pragma once
// The sidebar tab's two edits: hiding a section, and moving one within its group. Both store
// plain comma lists of section titles that the sidebar reads back.
#include "Core/Navigation/Section.h"

class Settings;

namespace SidebarSettings {
// Adds or removes the title in `sidebar.hidden`, stored sorted.
void setHidden(Settings& settings, Section section, bool hide);
// Swaps members[index] with its neighbour at `offset` and stores the whole order with this
// group last; nothing when the neighbour is outside the group.
void move(Settings& settings, const QList<Section>& members, int index, int offset);
} // namespace SidebarSettings
