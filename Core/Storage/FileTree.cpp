/*
 * Keeps a scanned folder tree in flat arrays: nodes refer to each other by index, each node's
 * children fill one run of a shared index, and all names share one string. Each change to a size
 * or file count is carried up the parent links, so a folder's totals follow what is removed,
 * restored or handed over below it. Removed nodes keep their data and parent, which is what lets
 * them be found by path and put back. A file with several hard links is counted under one name;
 * after a removal, handOverLinks moves its size to another name still in the tree. FileNode is a
 * view of one node by tree and index.
 */
#include "Core/Storage/FileTree.h"

#include "Core/Base/FileName.h"

#include <algorithm>
#include <atomic>

namespace {
// Starts at 1 so that a valid node's id, which holds the serial in its upper half, differs from
// the 0 of an invalid one.
std::atomic<uint64_t> nextSerial{1};

} // namespace

FileTree::FileTree() : m_serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

// The view points into the shared name string, so it may dangle once a name is added, by addNode,
// linkName or dropSmallFile.
std::string_view FileTree::nameBytes(uint32_t i) const {
    const Node& n = m_nodes[i];
    return std::string_view(m_names).substr(n.nameOffset, n.nameLength);
}

// Collects the nodes from the bottom up, then joins them from the root down. A root named "/"
// already ends in a slash, so "usr" below it gives "/usr" and not "//usr". It works for removed
// nodes too, since they keep their parent.
std::string FileTree::pathBytes(uint32_t i) const {
    std::vector<uint32_t> chain;
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        chain.push_back(at);
    std::string path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!path.empty() && path.back() != '/') path += '/';
        path += nameBytes(*it);
    }
    return path;
}

// A small-files node carries a label such as "11 small files" for a name, so a path through one
// names nothing on disk.
bool FileTree::pathIsExact(uint32_t i) const {
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        if (m_nodes[at].flags & smallFiles) return false;
    return true;
}

// remove() flags only the top of what it takes out, so a node deeper down shows its removal only
// through an ancestor.
bool FileTree::isLive(uint32_t i) const {
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        if (m_nodes[at].flags & removed) return false;
    return true;
}

// Matches names byte for byte and returns kNone for the root itself. Removed nodes aren't found,
// because their parent's run no longer holds them.
uint32_t FileTree::find(std::string_view path) const {
    if (m_root == kNone) return kNone;
    std::string_view top = nameBytes(m_root);
    while (top.size() > 1 && top.back() == '/')
        top.remove_suffix(1);
    if (path.size() <= top.size() || path.substr(0, top.size()) != top) return kNone;
    std::string_view rest = path.substr(top.size());
    if (top != "/") {
        // The prefix must end at a name's end: under a root "/home/u", the path "/home/u2/x"
        // leaves "2/x" and is refused.
        if (rest.front() != '/') return kNone;
        rest.remove_prefix(1);
    }
    uint32_t at = m_root;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Doubled or trailing slashes leave empty parts, which are skipped.
        if (name.empty()) continue;
        const uint32_t* kids = children(at);
        // A real file could be called "11 small files" too, so the small-files node is passed over
        // and its label can't be taken for that file.
        const uint32_t* hit = std::find_if(kids, kids + m_nodes[at].childCount, [&](uint32_t c) {
            return !(m_nodes[c].flags & smallFiles) && nameBytes(c) == name;
        });
        if (hit == kids + m_nodes[at].childCount) return kNone;
        at = *hit;
    }
    return at == m_root ? kNone : at;
}

// The node must have a parent and still be in the tree: the root has no parent to take it from,
// and a second call would subtract its size twice. The node's own size, count and parent stay as
// they were, for restore().
void FileTree::remove(uint32_t i) {
    Node& n = m_nodes[i];
    Node& p = m_nodes[n.parent];
    uint32_t* first = m_children.data() + p.firstChild;
    // Closes the gap within the parent's run and keeps the order of the others; the slot freed at
    // the end is simply no longer counted.
    uint32_t* last = std::remove(first, first + p.childCount, i);
    p.childCount = uint32_t(last - first);
    n.flags |= removed;
    m_removed.push_back(i);
    for (uint32_t at = n.parent; at != kNone; at = m_nodes[at].parent) {
        m_nodes[at].size -= n.size;
        m_nodes[at].fileCount -= n.fileCount;
    }
}

// A node counts as inside itself. Parent links survive a removal, so this also answers for nodes
// already taken out.
bool FileTree::isInside(uint32_t i, uint32_t ancestor) const {
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        if (at == ancestor) return true;
    return false;
}

// Starts with `from` itself, not its parent. Negative values subtract; the count is summed as a
// signed 64-bit number so that 12 and -1 give 11.
void FileTree::addToAncestors(uint32_t from, int64_t size, int64_t files) {
    for (uint32_t at = from; at != kNone; at = m_nodes[at].parent) {
        m_nodes[at].size += size;
        m_nodes[at].fileCount = uint32_t(int64_t(m_nodes[at].fileCount) + files);
    }
}

void FileTree::insertChild(uint32_t parent, uint32_t child) {
    // The parent's children move to the end of the index with room for one more; the slot they
    // leave stays unused. Rare enough (a restore, a size handed to another name) not to matter.
    Node& p = m_nodes[parent];
    // A copy, because growing the index may move its storage, and a vector can't insert a range of
    // its own elements.
    std::vector<uint32_t> kids(m_children.begin() + p.firstChild,
                               m_children.begin() + p.firstChild + p.childCount);
    const int64_t size = m_nodes[child].size;
    // Keeps a largest-first run in order, with a newcomer after its equals: 50 put into 90, 50, 20
    // gives 90, 50, 50, 20.
    const auto at =
        std::find_if(kids.begin(), kids.end(), [&](uint32_t c) { return m_nodes[c].size < size; });
    kids.insert(at, child);
    p.firstChild = uint32_t(m_children.size());
    p.childCount = uint32_t(kids.size());
    m_children.insert(m_children.end(), kids.begin(), kids.end());
    m_nodes[child].parent = parent;
}

// Adds to one kind's sum, or subtracts with negative values. A kind whose count reaches 0 is
// dropped whatever size is left, and subtracting from a kind that isn't listed leaves the list
// unchanged.
void FileTree::addKind(Kinds& kinds, FileCategory c, int64_t size, int64_t count) {
    auto it = std::find_if(kinds.begin(), kinds.end(), [c](const KindSum& k) { return k.category == c; });
    if (it == kinds.end()) it = kinds.insert(kinds.end(), KindSum{c, 0, 0});
    it->size += size;
    it->count = uint32_t(std::max<int64_t>(0, int64_t(it->count) + count));
    if (it->count == 0) kinds.erase(it);
}

// Looks up without inserting; a bucket with no entry gets a shared empty list.
const FileTree::Kinds& FileTree::smallKinds(uint32_t bucket) const {
    static const Kinds none;
    const auto it = m_smallKinds.find(bucket);
    return it == m_smallKinds.end() ? none : it->second;
}

void FileTree::setSmallKinds(uint32_t bucket, Kinds kinds) {
    if (kinds.empty())
        m_smallKinds.erase(bucket);
    else
        m_smallKinds[bucket] = std::move(kinds);
}

// Takes one file out of a small-files node. Any other node, or one without a parent or files, is
// left alone.
void FileTree::dropSmallFile(uint32_t bucket, int64_t size, FileCategory category) {
    Node& b = m_nodes[bucket];
    if (!(b.flags & smallFiles) || b.parent == kNone || b.fileCount == 0) return;
    addKind(m_smallKinds[bucket], category, -size, -1);
    // The last file takes the node with it, and remove() subtracts what is left of its size from
    // the ancestors.
    if (b.fileCount == 1) {
        remove(bucket);
        return;
    }
    const uint32_t parent = b.parent;
    // Begins at the bucket, so its own count is already lowered when the label is made: 12 files
    // become "11 small files".
    addToAncestors(bucket, -size, -1);
    const std::string label = std::to_string(b.fileCount) + " small files";
    // The new label is appended and the old one's bytes stay unused, since other names are found
    // by their offsets in the same string.
    b.nameOffset = uint32_t(m_names.size());
    b.nameLength = uint16_t(label.size());
    m_names.append(label);
    // Back among its siblings at its new size.
    Node& p = m_nodes[parent];
    uint32_t* first = m_children.data() + p.firstChild;
    p.childCount = uint32_t(std::remove(first, first + p.childCount, bucket) - first);
    insertChild(parent, bucket);
}

// Stores the name only; the folder isn't set here. A name beyond 65535 bytes is cut to fit the
// 16-bit length.
FileTree::LinkName FileTree::linkName(std::string_view name) {
    LinkName n;
    n.nameOffset = uint32_t(m_names.size());
    n.nameLength = uint16_t(std::min<size_t>(name.size(), UINT16_MAX));
    m_names.append(name.substr(0, n.nameLength));
    return n;
}

std::string_view FileTree::nameBytes(const LinkName& n) const {
    return std::string_view(m_names).substr(n.nameOffset, n.nameLength);
}

std::string FileTree::pathBytes(const LinkName& n) const {
    std::string path = pathBytes(n.folder);
    if (path.empty() || path.back() != '/') path += '/';
    path += nameBytes(n);
    return path;
}

// Call it after remove(): isLive() tells by the removed flag which names are left. Say a removed
// folder held 100 bytes, 40 of them a file also linked elsewhere. remove() took 100 from the
// ancestors; here the folder drops to 60, and the other name's folder and its ancestors gain 40. A
// later restore() then brings back 60, so the file isn't counted twice.
FileTree::Handover FileTree::handOverLinks(uint32_t removedNode) {
    Handover h;
    for (LinkGroup& g : m_linkGroups) {
        if (g.counted == kNone || !isInside(g.counted, removedNode)) continue;
        // The first other name, in tree order, whose folder is still in the tree.
        uint32_t name = 0, folder = kNone;
        for (uint32_t k = 0; k < g.names.size() && folder == kNone; ++k) {
            if (k == g.countedName || !isLive(g.names[k].folder)) continue;
            folder = g.names[k].folder;
            name = k;
        }
        // No other name is left in the tree, so the bytes stay with the removed node.
        if (folder == kNone) continue;
        for (uint32_t at = g.counted; at != kNone; at = m_nodes[at].parent) {
            m_nodes[at].size -= g.size;
            m_nodes[at].fileCount -= 1;
            // Stops at the removed node, because remove() has already taken the full size from
            // everything above it.
            if (at == removedNode) break;
        }
        uint32_t bucket = kNone;
        if (g.small) {
            const uint32_t* kids = children(folder);
            for (uint32_t c = 0; c < m_nodes[folder].childCount && bucket == kNone; ++c)
                if (m_nodes[kids[c]].flags & smallFiles) bucket = kids[c];
        }
        // The kind comes from the new name, since two links to one file may have different
        // extensions. The old bucket is reduced by the old name's kind, so this has to happen
        // before countedName changes.
        const FileCategory kind = FileCategories::ofName(nameBytes(g.names[name]));
        if (m_nodes[g.counted].flags & smallFiles)
            addKind(m_smallKinds[g.counted], FileCategories::ofName(nameBytes(g.names[g.countedName])),
                    -g.size, -1);
        // A small file joins the folder's small-files node if there is one; otherwise the name
        // gets a node of its own, placed by size among its siblings.
        if (bucket != kNone) {
            addToAncestors(bucket, g.size, 1);
            addKind(m_smallKinds[bucket], kind, g.size, 1);
            g.counted = bucket;
        } else {
            const uint32_t id = addNode(nameBytes(g.names[name]), 0, g.size, 1, g.modified);
            insertChild(folder, id);
            addToAncestors(folder, g.size, 1);
            g.counted = id;
            h.nodes.push_back(id);
        }
        g.countedName = name;
        h.bytes += g.size;
        h.files += 1;
        h.groups.push_back(size_t(&g - m_linkGroups.data()));
    }
    return h;
}

// False if the node wasn't removed itself or if its parent is out of the tree: of two nested
// removals, the outer one has to come back first.
bool FileTree::restore(uint32_t i) {
    const auto it = std::find(m_removed.begin(), m_removed.end(), i);
    if (it == m_removed.end()) return false;
    const uint32_t parent = m_nodes[i].parent;
    if (parent == kNone || !isLive(parent)) return false;
    m_removed.erase(it);
    m_nodes[i].flags &= uint8_t(~removed);
    insertChild(parent, i);
    // Adds the size the node has now, which handOverLinks may have lowered since the removal.
    addToAncestors(parent, m_nodes[i].size, m_nodes[i].fileCount);
    return true;
}

// Finds only nodes that were removed themselves, not what lies inside them; if two have the same
// path, the one removed earlier wins.
uint32_t FileTree::findRemoved(std::string_view path) const {
    for (uint32_t i : m_removed)
        if (pathBytes(i) == path) return i;
    return kNone;
}

// The bytes that removing these nodes would not free, because a linked file keeps a name
// elsewhere. With 3 links and only 2 names among the nodes, the file's size counts as kept. Each
// group is added at most once, even if the nodes overlap.
int64_t FileTree::keptByLinks(const std::vector<uint32_t>& nodes) const {
    if (m_linkGroups.empty() || nodes.empty()) return 0;
    // A name is inside a node when that node is its folder or holds it, or when the node is the
    // named file itself.
    const auto inside = [&](const LinkName& name) {
        return std::any_of(nodes.begin(), nodes.end(), [&](uint32_t n) {
            if (m_nodes[n].flags & directory) return isInside(name.folder, n);
            return m_nodes[n].parent == name.folder && nameBytes(n) == nameBytes(name) &&
                   !(m_nodes[n].flags & smallFiles);
        });
    };
    int64_t kept = 0;
    for (const LinkGroup& g : m_linkGroups) {
        // Only a file whose size is counted within these nodes matters; otherwise their totals
        // don't include it.
        if (g.counted == kNone) continue;
        if (std::none_of(nodes.begin(), nodes.end(), [&](uint32_t n) { return isInside(g.counted, n); }))
            continue;
        const auto names = std::count_if(g.names.begin(), g.names.end(), inside);
        if (size_t(names) < g.links) kept += g.size;
    }
    return kept;
}

// Drops one name from its link group, so that handOverLinks can't pick it later. The name that
// currently carries the size is never dropped here.
void FileTree::forgetName(std::string_view path) {
    // Its folder first: a name is then told by a number and a few bytes.
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos || m_root == kNone) return;
    const std::string_view up = slash == 0 ? path.substr(0, 1) : path.substr(0, slash);
    std::string_view top = nameBytes(m_root);
    while (top.size() > 1 && top.back() == '/')
        top.remove_suffix(1);
    // find() gives kNone for the root, so a name directly in the root folder needs its own test.
    const uint32_t folder = up == top ? m_root : find(up);
    if (folder == kNone) return;
    const std::string_view name = path.substr(slash + 1);
    for (LinkGroup& g : m_linkGroups) {
        for (size_t k = 0; k < g.names.size(); ++k) {
            if (g.names[k].folder != folder || k == g.countedName || nameBytes(g.names[k]) != name) continue;
            g.names.erase(g.names.begin() + std::ptrdiff_t(k));
            // Erasing an earlier name shifts the later ones down: with countedName 2, erasing name
            // 0 makes it 1.
            if (g.countedName > k) --g.countedName;
            return;
        }
    }
}

// An estimate: it counts reserved capacity rather than used size, and allows two pointers of
// overhead per map entry.
size_t FileTree::memoryBytes() const {
    size_t links = m_linkGroups.capacity() * sizeof(LinkGroup);
    for (const LinkGroup& g : m_linkGroups)
        links += g.names.capacity() * sizeof(LinkName);
    size_t kinds = m_smallKinds.size() * (sizeof(std::pair<uint32_t, Kinds>) + 2 * sizeof(void*));
    for (const auto& [bucket, k] : m_smallKinds)
        kinds += k.capacity() * sizeof(KindSum);
    return m_nodes.capacity() * sizeof(Node) + m_children.capacity() * sizeof(uint32_t) + m_names.capacity() +
           links + kinds;
}

// The new node has no place in the tree until setChildren or insertChild links it. Adding may move
// the node array, so no reference to a node may be held across this call.
uint32_t FileTree::addNode(std::string_view name, uint8_t flags, int64_t size, uint32_t fileCount,
                           int64_t modified) {
    Node n;
    n.size = size;
    n.modified = modified;
    n.fileCount = fileCount;
    n.nameOffset = uint32_t(m_names.size());
    n.nameLength = uint16_t(std::min<size_t>(name.size(), UINT16_MAX));
    n.flags = flags;
    m_names.append(name.substr(0, n.nameLength));
    m_nodes.push_back(n);
    return uint32_t(m_nodes.size() - 1);
}

// Keeps the order given. insertChild places by size, so its result is sorted only if the list came
// largest first.
void FileTree::setChildren(uint32_t parent, const std::vector<uint32_t>& children) {
    Node& p = m_nodes[parent];
    p.firstChild = uint32_t(m_children.size());
    p.childCount = uint32_t(children.size());
    m_children.insert(m_children.end(), children.begin(), children.end());
    for (uint32_t c : children)
        m_nodes[c].parent = parent;
}

void FileTree::reserve(size_t nodes, size_t nameBytes) {
    m_nodes.reserve(nodes);
    m_children.reserve(nodes);
    m_names.reserve(nameBytes);
}

// Serial in the upper 32 bits, index in the lower: serial 2 and index 5 give 8589934597. The same
// index in another tree therefore has another id.
qint64 FileNode::id() const {
    return isValid() ? qint64((m_tree->serial() << 32) | m_index) : 0;
}

QString FileNode::name() const {
    return isValid() ? FileName::fromBytes(m_tree->nameBytes(m_index)) : QString();
}

QString FileNode::path() const {
    return isValid() ? FileName::fromBytes(m_tree->pathBytes(m_index)) : QString();
}

QDateTime FileNode::modified() const {
    return isValid() ? QDateTime::fromSecsSinceEpoch(n().modified) : QDateTime();
}

FileNode FileNode::child(int i) const {
    if (!isValid() || i < 0 || uint32_t(i) >= n().childCount) return {};
    return FileNode(m_tree, m_tree->children(m_index)[i]);
}

QList<FileNode> FileNode::children() const {
    QList<FileNode> list;
    const int count = childCount();
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        list.append(child(i));
    return list;
}

// A removed node still gives its former parent, because remove() keeps the link.
FileNode FileNode::parent() const {
    if (!isValid() || n().parent == FileTree::kNone) return {};
    return FileNode(m_tree, n().parent);
}
