#include "Core/Storage/FileTree.h"

#include "Core/Base/FileName.h"

#include <algorithm>
#include <atomic>

namespace {
std::atomic<uint64_t> nextSerial{1};

} // namespace

FileTree::FileTree() : m_serial(nextSerial.fetch_add(1, std::memory_order_relaxed)) {}

std::string_view FileTree::nameBytes(uint32_t i) const {
    const Node& n = m_nodes[i];
    return std::string_view(m_names).substr(n.nameOffset, n.nameLength);
}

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

bool FileTree::pathIsExact(uint32_t i) const {
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        if (m_nodes[at].flags & smallFiles) return false;
    return true;
}

bool FileTree::isLive(uint32_t i) const {
    for (uint32_t at = i; at != kNone; at = m_nodes[at].parent)
        if (m_nodes[at].flags & removed) return false;
    return true;
}

uint32_t FileTree::find(std::string_view path) const {
    if (m_root == kNone) return kNone;
    std::string_view top = nameBytes(m_root);
    while (top.size() > 1 && top.back() == '/')
        top.remove_suffix(1);
    if (path.size() <= top.size() || path.substr(0, top.size()) != top) return kNone;
    std::string_view rest = path.substr(top.size());
    if (top != "/") {
        if (rest.front() != '/') return kNone;
        rest.remove_prefix(1);
    }
    uint32_t at = m_root;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (name.empty()) continue;
        const uint32_t* kids = children(at);
        const uint32_t* hit = std::find_if(kids, kids + m_nodes[at].childCount, [&](uint32_t c) {
            return !(m_nodes[c].flags & smallFiles) && nameBytes(c) == name;
        });
        if (hit == kids + m_nodes[at].childCount) return kNone;
        at = *hit;
    }
    return at == m_root ? kNone : at;
}

void FileTree::remove(uint32_t i) {
    Node& n = m_nodes[i];
    Node& p = m_nodes[n.parent];
    uint32_t* first = m_children.data() + p.firstChild;
    uint32_t* last = std::remove(first, first + p.childCount, i);
    p.childCount = uint32_t(last - first);
    n.flags |= removed;
    for (uint32_t at = n.parent; at != kNone; at = m_nodes[at].parent) {
        m_nodes[at].size -= n.size;
        m_nodes[at].fileCount -= n.fileCount;
    }
}

size_t FileTree::memoryBytes() const {
    return m_nodes.capacity() * sizeof(Node) + m_children.capacity() * sizeof(uint32_t) + m_names.capacity();
}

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

FileNode FileNode::parent() const {
    if (!isValid() || n().parent == FileTree::kNone) return {};
    return FileNode(m_tree, n().parent);
}
