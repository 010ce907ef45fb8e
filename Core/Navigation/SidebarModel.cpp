/*
 * Keeps the sidebar as one flat list and reports each change as narrowly as it can. Settings enter
 * through settingChanged(): a fold only flips flags in applyFolds(), a unit change refreshes
 * badges, and a moved change key resets the list through rebuild(). Badges are computed from the
 * inputs callback in rebuild() and refreshBadges(), and stay as they are between those calls.
 * data() and entry() both answer through value(), so a view and the key handling see the same
 * values.
 */
#include "Core/Navigation/SidebarModel.h"

#include "Core/Base/Settings.h"

#include <QVariantMap>

SidebarModel::SidebarModel(Options options, QObject* parent)
    : QAbstractListModel(parent), m_options(std::move(options)), m_changeKey(SidebarList::changeKey()) {
    // The change key was taken in the initialiser list, so later changes are compared with the
    // settings this first build read. The version stays 0, as only settingChanged() raises it.
    rebuild();
    // The folds, the sidebar's own keys and the accent of its change key, and the badges' units.
    Settings::shared().watch(QStringList{SettingKey::sidebarCollapsed, SettingKey::sidebarHidden,
                                         SettingKey::sidebarOrder, SettingKey::appearanceAccent} +
                                 SettingKey::units(),
                             this, [this](const QString& key) { settingChanged(key); });
}

SidebarModel::~SidebarModel() = default;

QString SidebarModel::collapsedRaw() {
    const QVariant v = Settings::shared().object(SettingKey::sidebarCollapsed);
    // Only an absent value gets the default fold. Anything stored is used instead, even if it is
    // empty.
    return v.isValid() ? Settings::toText(v) : SidebarCollapse::defaultRaw();
}

void SidebarModel::settingChanged(const QString& key) {
    // The folds are not part of the change key, so without this branch a fold change would end at
    // the comparison below and never show.
    if (key == SettingKey::sidebarCollapsed) {
        applyFolds();
        return;
    }
    // The badges' numbers follow the unit settings; show a change at once, not at the next tick.
    if (SettingKey::units().contains(key)) refreshBadges();
    const QString now = SidebarList::changeKey();
    // Unit changes stop here, as does any write that leaves the key's text the same. The list, its
    // version and the view's position are then untouched.
    if (now == m_changeKey) return;
    m_changeKey = now;
    rebuild();
    ++m_version;
    emit versionChanged();
}

void SidebarModel::rebuild() {
    const QStringList folded = SidebarList::read(collapsedRaw());
    // Without a callback the badges are built from default inputs. The callback runs before the
    // reset begins, so it meets a model in a consistent state.
    const BadgeInputs in = m_options.inputs ? m_options.inputs() : BadgeInputs{};
    beginResetModel();
    m_entries.clear();
    for (const Section::Group& g : Section::visibleGroups()) {
        const bool shut = folded.contains(g.title);
        // A header carries a default Section, which is overview and means nothing there. Code that
        // reads an entry's section has to test the header flag first.
        m_entries.append({true, Section(), g.title, shut, {}});
        // Rows of a folded group are added too, only marked, so folding never shifts row numbers.
        for (Section s : g.members)
            m_entries.append({false, s, g.title, shut, SidebarBadge::of(s, in)});
    }
    endResetModel();
}

void SidebarModel::applyFolds() {
    const QStringList folded = SidebarList::read(collapsedRaw());
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        const bool shut = folded.contains(e.group);
        if (shut == e.collapsed) continue;
        e.collapsed = shut;
        emit dataChanged(index(int(i)), index(int(i)), {CollapsedRole});
    }
}

void SidebarModel::setDark(bool dark) {
    if (dark == m_options.dark) return;
    // Stored before the signals go out, because views answer them by reading the colour through
    // data().
    m_options.dark = dark;
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        // Tones that look alike in both appearances send no signal. That covers upload, whose
        // colour takes no appearance, and row, which has no colour.
        const SidebarBadge::Tone tone = m_entries[i].badge.tone;
        if (SidebarBadge::colour(tone, dark) != SidebarBadge::colour(tone, !dark))
            emit dataChanged(index(int(i)), index(int(i)), {BadgeColorRole});
    }
}

void SidebarModel::refreshBadges() {
    const BadgeInputs in = m_options.inputs ? m_options.inputs() : BadgeInputs{};
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        Entry& e = m_entries[i];
        if (e.header) continue;
        SidebarBadge now = SidebarBadge::of(e.section, in);
        // Compares finished badges, not readings, so a reading that moves without changing text,
        // symbol or tone causes no repaint.
        if (now == e.badge) continue;
        e.badge = std::move(now);
        emit dataChanged(index(int(i)), index(int(i)), {BadgeTextRole, BadgeSymbolRole, BadgeColorRole});
    }
}

int SidebarModel::rowCount(const QModelIndex& parent) const {
    // Entries have no children, so a valid parent gives 0.
    return parent.isValid() ? 0 : int(m_entries.size());
}

QHash<int, QByteArray> SidebarModel::roleNames() const {
    return {{KindRole, "kind"},
            {NameRole, "name"},
            {TitleRole, "title"},
            {SymbolRole, "symbol"},
            {GroupRole, "group"},
            {CollapsedRole, "collapsed"},
            {BadgeTextRole, "badgeText"},
            {BadgeSymbolRole, "badgeSymbol"},
            {BadgeColorRole, "badgeColor"}};
}

QVariant SidebarModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_entries.size()) return {};
    return value(m_entries[index.row()], role);
}

QVariant SidebarModel::value(const Entry& e, int role) const {
    switch (role) {
    case KindRole:
        return e.header ? QStringLiteral("header") : QStringLiteral("row");
    case NameRole:
        return e.header ? QString() : e.section.caseName();
    case TitleRole:
    case Qt::DisplayRole:
        return e.header ? e.group : e.section.rawValue();
    case SymbolRole:
        return e.header ? QString() : e.section.symbol();
    case GroupRole:
        return e.group;
    case CollapsedRole:
        return e.collapsed;
    case BadgeTextRole:
        return e.badge.text;
    case BadgeSymbolRole:
        return e.badge.symbol;
    case BadgeColorRole: {
        const auto c = SidebarBadge::colour(e.badge.tone, m_options.dark);
        return c ? c->hex() : QString();
    }
    }
    return {};
}

QVariant SidebarModel::entry(int row) const {
    QVariantMap out;
    if (row < 0 || row >= m_entries.size()) return out;
    const QHash<int, QByteArray> names = roleNames();
    for (auto it = names.begin(); it != names.end(); ++it)
        out.insert(QString::fromLatin1(it.value()), value(m_entries[row], it.key()));
    return out;
}

int SidebarModel::rowOf(const QString& name) const {
    // The header test matters for the name "overview": headers hold that section by default, and
    // the first header would otherwise be returned.
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (!m_entries[i].header && m_entries[i].section.caseName() == name) return int(i);
    return -1;
}

int SidebarModel::headerOf(const QString& group) const {
    for (qsizetype i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].header && m_entries[i].group == group) return int(i);
    return -1;
}

int SidebarModel::nextShown(int from, int step) const {
    if (step == 0) return from;
    // Headers count as shown even when their own group is folded. With a header at 0, folded rows
    // at 1 to 3 and a header at 4, a step of 1 from 0 lands on 4, and a step of -1 from 4 lands on
    // 0. Starting from -1 with a step of 1 tests entry 0 first.
    for (int i = from + step; i >= 0 && i < m_entries.size(); i += step)
        if (m_entries[i].header || !m_entries[i].collapsed) return i;
    return from;
}
