#pragma once
// Scan trees written in code for the chart and route tests: sizes as given, children in the
// order given (the tests give them largest first, as the scanner keeps them).
#include "Core/Storage/FileTree.h"

#include <memory>
#include <string>
#include <vector>

struct TreeFixture {
    std::shared_ptr<FileTree> tree = std::make_shared<FileTree>();
    uint32_t folder(const std::string& name, int64_t size) {
        return tree->addNode(name, FileTree::directory, size, 1, 0);
    }
    uint32_t file(const std::string& name, int64_t size) { return tree->addNode(name, 0, size, 1, 0); }
    uint32_t smallFiles(int64_t size) {
        return tree->addNode("small files", FileTree::smallFiles, size, 1, 0);
    }
    void kids(uint32_t parent, const std::vector<uint32_t>& children) { tree->setChildren(parent, children); }
    // A folder of the given children's sizes, each a file unless `folders`.
    uint32_t flat(const std::string& name, const std::vector<int64_t>& sizes, bool folders = false) {
        std::vector<uint32_t> ids;
        int64_t total = 0;
        for (size_t i = 0; i < sizes.size(); ++i) {
            const std::string n = "n" + std::to_string(i);
            ids.push_back(folders ? folder(n, sizes[i]) : file(n, sizes[i]));
            total += sizes[i];
        }
        const uint32_t f = folder(name, total);
        kids(f, ids);
        return f;
    }
    FileNode node(uint32_t i) const { return FileNode(tree, i); }
    void setRoot(uint32_t i) { tree->setRoot(i); }
};
