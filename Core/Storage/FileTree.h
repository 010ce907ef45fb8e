#pragma once
// The size tree of one scan, kept compact: nodes in one array with 32-bit links, names as bytes in
// one arena. `FileNode` is the value handle the views pass around: the tree and a node's index.
#include "Core/Storage/FileCategory.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

class FileTree {
public:
    static constexpr uint32_t kNone = UINT32_MAX;
    enum Flag : uint8_t { directory = 1, smallFiles = 2, removed = 8 };

    struct Node {
        int64_t size = 0;     // allocated bytes
        int64_t modified = 0; // seconds since 1970
        uint32_t fileCount = 0;
        uint32_t parent = kNone;
        uint32_t firstChild = 0; // into the child index
        uint32_t childCount = 0;
        uint32_t nameOffset = 0;
        uint16_t nameLength = 0;
        uint8_t flags = 0;
    };

    // One name of a hard-linked file: the folder holding it and its own name's bytes.
    struct LinkName {
        uint32_t folder = kNone;
        uint32_t nameOffset = 0;
        uint16_t nameLength = 0;
    };
    // A file with several names in the scan, or with names outside it: its size counts once, at
    // the name `counted` carries.
    struct LinkGroup {
        int64_t size = 0;
        uint32_t links = 0;       // its link count as scanned, names outside the scan included
        uint32_t counted = kNone; // the file node, or the small-files node, carrying its size
        uint32_t countedName = 0; // into `names`
        int64_t modified = 0;
        bool small = false;          // below the scan's minimum size
        std::vector<LinkName> names; // its names in the scan, in tree order
    };
    // What a removal did to the sizes of hard-linked files it took with it.
    struct Handover {
        int64_t bytes = 0; // moved to names that stay
        uint32_t files = 0;
        std::vector<uint32_t> nodes; // file nodes made for names that now carry a size
        std::vector<size_t> groups;  // the link groups handed on, now counted at a name that stays
    };
    // The files a small-files node holds of one kind: a file's kind is known only while its folder
    // is listed, and a removal must take the right amount from each kind's figures.
    struct KindSum {
        FileCategory category = FileCategory::other;
        uint32_t count = 0;
        int64_t size = 0;
    };
    using Kinds = std::vector<KindSum>;
    static void addKind(Kinds& kinds, FileCategory c, int64_t size, int64_t count);

    FileTree();
    uint64_t serial() const { return m_serial; }
    uint32_t root() const { return m_root; }
    size_t nodeCount() const { return m_nodes.size(); }
    const Node& node(uint32_t i) const { return m_nodes[i]; }
    std::string_view nameBytes(uint32_t i) const;
    // The node's children, largest first.
    const uint32_t* children(uint32_t i) const { return m_children.data() + m_nodes[i].firstChild; }
    // The full path's bytes: the parents' names joined with "/", the root's name being the path.
    std::string pathBytes(uint32_t i) const;
    // False inside a small-files bucket, whose name is a label and no file's.
    bool pathIsExact(uint32_t i) const;
    size_t memoryBytes() const;
    // False for a node taken out of the tree, and for everything inside it.
    bool isLive(uint32_t i) const;
    // The live node an absolute path names below the root, by exact bytes; kNone for the root
    // itself, a path outside the tree, or one inside a small-files bucket.
    uint32_t find(std::string_view path) const;

    // After a move to the Trash: the node leaves its parent's children (the others keep their
    // order) and every ancestor loses its size and files. The node itself keeps its fields and
    // its parent link, so its path still reads. Main thread, on the scanner's current tree.
    void remove(uint32_t i);
    // After `remove`: a hard-linked file inside the removed node whose other name stays in the tree
    // now counts there (in that folder's small files when it is small and they exist, else as a
    // file node of its own); the removed node no longer holds it.
    Handover handOverLinks(uint32_t removedNode);
    // Puts a removed node back under its parent, in size order, its size and files back on every
    // ancestor. False when it was not removed itself or its parent is no longer in the tree.
    bool restore(uint32_t i);
    // The removed node whose path is exactly this, kNone when there is none.
    uint32_t findRemoved(std::string_view path) const;
    // Of these nodes' sizes, the bytes a removal of all of them would not free: hard-linked files
    // counted inside that keep a name outside them (in the scan or not).
    int64_t keptByLinks(const std::vector<uint32_t>& nodes) const;

    // The kinds of the files inside a small-files node; set by the scan.
    const Kinds& smallKinds(uint32_t bucket) const;
    void setSmallKinds(uint32_t bucket, Kinds kinds);
    // One small file that went (to the Trash, say): the small-files node and its ancestors lose
    // it, its label counts one fewer, and the node leaves the tree once it holds none.
    void dropSmallFile(uint32_t bucket, int64_t size, FileCategory category);

    size_t linkGroupCount() const { return m_linkGroups.size(); }
    LinkGroup& linkGroup(size_t i) { return m_linkGroups[i]; }
    const LinkGroup& linkGroup(size_t i) const { return m_linkGroups[i]; }
    void addLinkGroup(LinkGroup g) { m_linkGroups.push_back(std::move(g)); }
    // A name kept in the tree's arena, its folder still to be set.
    LinkName linkName(std::string_view name);
    std::string_view nameBytes(const LinkName& n) const;
    std::string pathBytes(const LinkName& n) const;
    // A name of a hard-linked file that is no node of its own went (to the Trash, say): it no
    // longer stays in the scan, though its link still holds the data.
    void forgetName(std::string_view path);

    // Building, by the scan only.
    uint32_t addNode(std::string_view name, uint8_t flags, int64_t size, uint32_t fileCount,
                     int64_t modified);
    void setChildren(uint32_t parent, const std::vector<uint32_t>& children);
    void setRoot(uint32_t i) { m_root = i; }
    void reserve(size_t nodes, size_t nameBytes);

private:
    uint64_t m_serial;
    uint32_t m_root = kNone;
    std::vector<Node> m_nodes;
    std::vector<uint32_t> m_children;
    std::string m_names;
    std::vector<LinkGroup> m_linkGroups;
    std::vector<uint32_t> m_removed; // taken out by `remove` themselves, not with a parent
    std::unordered_map<uint32_t, Kinds> m_smallKinds;

    bool isInside(uint32_t i, uint32_t ancestor) const;
    void insertChild(uint32_t parent, uint32_t child);
    void addToAncestors(uint32_t from, int64_t size, int64_t files);
};

class FileNode {
    Q_GADGET
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString path READ path CONSTANT)
    Q_PROPERTY(bool isDirectory READ isDirectory CONSTANT)
    Q_PROPERTY(bool isSmallFilesBucket READ isSmallFilesBucket CONSTANT)
    Q_PROPERTY(qint64 size READ size CONSTANT)
    Q_PROPERTY(qint64 fileCount READ fileCount CONSTANT)
    Q_PROPERTY(QDateTime modified READ modified CONSTANT)
    Q_PROPERTY(bool valid READ isValid CONSTANT)
public:
    FileNode() = default;
    FileNode(std::shared_ptr<const FileTree> tree, uint32_t index)
        : m_tree(std::move(tree)), m_index(index) {}

    bool isValid() const { return m_tree && m_index != FileTree::kNone; }
    // The tree's serial and the index: unique for the life of the process.
    qint64 id() const;
    // Path texts of FileName's: they name the file whatever its bytes; show them through
    // FileName::display.
    QString name() const;
    QString path() const;
    bool pathIsExact() const { return isValid() && m_tree->pathIsExact(m_index); }
    bool isDirectory() const { return isValid() && (n().flags & FileTree::directory); }
    bool isSmallFilesBucket() const { return isValid() && (n().flags & FileTree::smallFiles); }
    qint64 size() const { return isValid() ? n().size : 0; }
    qint64 fileCount() const { return isValid() ? n().fileCount : 0; }
    QDateTime modified() const;
    int childCount() const { return isValid() ? int(n().childCount) : 0; }
    FileNode child(int i) const;
    QList<FileNode> children() const;
    FileNode parent() const;
    // Another node of the same tree.
    FileNode at(uint32_t index) const { return FileNode(m_tree, index); }
    const FileTree* tree() const { return m_tree.get(); }
    uint32_t index() const { return m_index; }

    bool operator==(const FileNode& o) const { return m_tree == o.m_tree && m_index == o.m_index; }

private:
    const FileTree::Node& n() const { return m_tree->node(m_index); }
    std::shared_ptr<const FileTree> m_tree;
    uint32_t m_index = FileTree::kNone;
};
Q_DECLARE_METATYPE(FileNode)
