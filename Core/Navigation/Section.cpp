/*
 * Maps each section to its texts and builds the sidebar's groups from them. One table, expanded
 * from the same Sections.def as the enum, supplies the texts, and the lookups walk allCases() and
 * compare against it. The sidebar starts from groups(), is reordered inside each group by
 * orderedGroups() and then filtered by visibleGroups(). Hidden, order and fold settings are comma
 * lists of titles, so changing a title cuts the link to whatever is stored under the old one.
 */
#include "Core/Navigation/Section.h"

#include "Core/Base/Settings.h"

#include <QStringDecoder>
#include <algorithm>

namespace {
struct Row {
    const char* caseName;
    const char* title;
    const char* symbol;
    const char* screen;
    const char* pageModel;
};

// The rows come from the same list as the enum, so a row's position equals its case's value. row()
// depends on that to index without a search.
constexpr Row rows[Section::count] = {
#define SECTION(caseName, title, symbol, screen, pageModel) {#caseName, title, symbol, screen, pageModel},
#include "Core/Navigation/Sections.def"
#undef SECTION
};

// There is no range check, so a Section cast from an int must lie between 0 and count - 1.
const Row& row(Section s) {
    return rows[int(s.value())];
}

// The -1 for a character that is no hex digit is what percentDecoded() tests before it combines
// two digits.
int hexValue(QChar c) {
    if (c >= '0' && c <= '9') return c.unicode() - '0';
    if (c >= 'a' && c <= 'f') return c.unicode() - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c.unicode() - 'A' + 10;
    return -1;
}
} // namespace

QString Section::rawValue() const {
    return QString::fromUtf8(row(*this).title);
}
QString Section::symbol() const {
    return QString::fromLatin1(row(*this).symbol);
}
QString Section::caseName() const {
    return QString::fromLatin1(row(*this).caseName);
}
QString Section::screen() const {
    return QString::fromLatin1(row(*this).screen);
}
QString Section::pageModel() const {
    return QString::fromLatin1(row(*this).pageModel);
}

const QList<Section>& Section::allCases() {
    // Built once, at the first call. The cast from int works because the enum's values run from 0
    // without gaps.
    static const QList<Section> all = [] {
        QList<Section> l;
        for (int i = 0; i < count; ++i)
            l << Section(Case(i));
        return l;
    }();
    return all;
}

std::optional<Section> Section::fromRawValue(const QString& title) {
    for (Section s : allCases())
        if (s.rawValue() == title) return s;
    return std::nullopt;
}

std::optional<Section> Section::fromCaseName(const QString& name) {
    for (Section s : allCases())
        if (s.caseName() == name) return s;
    return std::nullopt;
}

std::optional<Section> Section::fromTypedName(const QString& name) {
    // When decoding fails the text is matched as typed. "Keep%41wake" decodes to "KeepAwake" and
    // is lowered to "keepawake", which equals the lowered case name keepAwake. Both names of one
    // section are tried before the next section, so on a clash the earlier section wins.
    const QString wanted = percentDecoded(name).value_or(name).toLower();
    for (Section s : allCases())
        if (s.caseName().toLower() == wanted || s.rawValue().toLower() == wanted) return s;
    return std::nullopt;
}

const QList<Section::Group>& Section::groups() {
    // The order here is the sidebar's default order, for groups and for their members. A section
    // missing from this list would never reach the sidebar. The title "Monitor" is also compared
    // literally in defaultRaw().
    static const QList<Group> list = {
        {"Monitor", {overview, processes, performance, gpu, sensors, network, wifi, battery}},
        {"Control", {sound, displays, devices, keepAwake, toggles}},
        {"Storage", {storage, ssd, cleanup, photos, apps}},
        {"System", {updates, security, threats, startup, ports, macInfo, history, alerts}},
        {"Checkup & Tools", {checkup, inspection, backup, stressTest, troubleshooter, shareCard}},
        {"File Tools", {fileTools}},
        {"Rurodida", {settings}},
    };
    return list;
}

QList<Section::Group> Section::orderedGroups(const QStringList& order) {
    QList<Group> out;
    for (const Group& g : groups()) {
        // A title that is not in the order ranks one past the last position: with two titles
        // listed, those rank 0 and 1 and the rest tie at 2.
        auto rank = [&](Section s) {
            qsizetype i = order.indexOf(s.rawValue());
            return i < 0 ? order.size() : i;
        };
        // Sorts a copy, because groups() hands out one shared constant list.
        Group sorted = g;
        // Stable, so unlisted members keep their default order behind the listed ones.
        std::stable_sort(sorted.members.begin(), sorted.members.end(),
                         [&](Section a, Section b) { return rank(a) < rank(b); });
        out << sorted;
    }
    return out;
}

QList<Section::Group> Section::visibleGroups(const QString& hiddenRaw, const QString& orderRaw) {
    const QStringList hidden = SidebarList::read(hiddenRaw);
    QList<Group> out;
    for (Group g : orderedGroups(SidebarList::read(orderRaw))) {
        // The settings section stays even when its title is in the hidden list, so its group is
        // never dropped. Other groups vanish, header included, once their last member is hidden.
        g.members.removeIf([&](Section s) { return s != settings && hidden.contains(s.rawValue()); });
        if (!g.members.isEmpty()) out << g;
    }
    return out;
}

QList<Section::Group> Section::visibleGroups() {
    const Settings& st = Settings::shared();
    auto text = [&](const char* key) {
        QVariant v = st.object(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    return visibleGroups(text(SettingKey::sidebarHidden), text(SettingKey::sidebarOrder));
}

QString SidebarCollapse::defaultRaw() {
    // This text is in group order, not sorted as write() would leave it; the first toggle rewrites
    // it sorted.
    QStringList titles;
    for (const Section::Group& g : Section::groups())
        if (g.title != "Monitor") titles << g.title;
    return titles.join(',');
}

QString SidebarCollapse::toggling(const QString& raw, const QString& group) {
    QStringList set = SidebarList::read(raw);
    // Every copy of the group goes, so a text that names it twice still unfolds in one step.
    if (set.contains(group))
        set.removeAll(group);
    else
        set << group;
    return SidebarList::write(set);
}

QString SidebarCollapse::expanding(const QString& raw, const QString& group) {
    QStringList set = SidebarList::read(raw);
    set.removeAll(group);
    return SidebarList::write(set);
}

std::optional<QString> SidebarCollapse::groupOf(Section section) {
    for (const Section::Group& g : Section::groups())
        if (g.members.contains(section)) return g.title;
    return std::nullopt;
}

// A title containing a comma would come back as two pieces and match nothing, so titles must stay
// free of commas.
QStringList SidebarList::read(const QString& raw) {
    return raw.split(',', Qt::SkipEmptyParts);
}

QString SidebarList::write(QStringList titles) {
    // Sorting without duplicates gives equal sets equal texts, whatever the order of the changes:
    // B, A, B becomes "A,B".
    titles.removeDuplicates();
    // QString's operator< compares UTF-16 code units, which is code-point order for these titles.
    std::sort(titles.begin(), titles.end());
    return titles.join(',');
}

QString SidebarList::changeKey(const Settings& st) {
    auto text = [&](const char* key) {
        QVariant v = st.object(key);
        return v.typeId() == QMetaType::QString ? v.toString() : QString();
    };
    // SidebarModel rebuilds its list only when this text differs from the last one, so a setting
    // left out here cannot cause a rebuild.
    return text(SettingKey::sidebarHidden) + "|" + text(SettingKey::sidebarOrder) + "|" +
           text(SettingKey::appearanceAccent);
}

QString SidebarList::changeKey() {
    return changeKey(Settings::shared());
}

std::optional<QString> percentDecoded(const QString& text) {
    QByteArray bytes;
    const QByteArray utf8 = text.toUtf8();
    bytes.reserve(utf8.size());
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        char c = utf8[i];
        if (c != '%') {
            bytes += c;
            continue;
        }
        // Both digits must exist: for "%4" the size is 2 and i + 2 is 2, so it fails, while "%41"
        // passes.
        if (i + 2 >= utf8.size()) return std::nullopt;
        int hi = hexValue(QChar(utf8[i + 1])), lo = hexValue(QChar(utf8[i + 2]));
        if (hi < 0 || lo < 0) return std::nullopt;
        // Bytes are collected first and decoded together, since one character may span several
        // escapes: "%C3%A9" gives 0xC3 and 0xA9, which together are one letter.
        bytes += char(hi * 16 + lo);
        i += 2;
    }
    // Stateless makes a sequence cut off at the end an error instead of keeping it for a following
    // call.
    QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The conversion runs when the result is assigned to a QString, so hasError() has to be asked
    // after this line.
    QString out = decode(bytes);
    if (decode.hasError()) return std::nullopt;
    return out;
}
