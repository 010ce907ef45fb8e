#pragma once
// MIME caches built word by word for the tests, the start-up checks and the benchmark: a small
// one whose lists a test fills in, and a well-formed large one of many types, each with a
// parent, an alias, a glob and a content rule of a few matchlets.
#include <QByteArray>
#include <QtEndian>
#include <algorithm>
#include <initializer_list>
#include <vector>

struct MimeCacheBuilder {
    QByteArray bytes;
    // Version 1.2; the header's nine lists all start at an empty list at 40 (its count 0 also
    // serves as the suffix tree's and the content rules' empty header).
    MimeCacheBuilder() {
        bytes.fill(0, 40);
        put(0, 0x00010002);
        bytes.append(QByteArray(12, 0));
        for (quint32 h = 4; h < 40; h += 4)
            put(h, 40);
    }
    void put(quint32 at, quint32 v) {
        if (quint32(bytes.size()) < at + 4) bytes.resize(at + 4, 0);
        qToBigEndian<quint32>(v, bytes.data() + at);
    }
    quint32 append(std::initializer_list<quint32> words) {
        const quint32 at = quint32(bytes.size());
        for (quint32 w : words)
            put(quint32(bytes.size()), w);
        return at;
    }
    quint32 string(const QByteArray& s) {
        const quint32 at = quint32(bytes.size());
        bytes.append(s).append('\0');
        return at;
    }
    // A parent list of `types` (type, then its parents) at the header.
    void parents(std::initializer_list<std::pair<const char*, std::initializer_list<const char*>>> types) {
        std::vector<std::pair<quint32, quint32>> entries;
        for (const auto& [type, of] : types) {
            const quint32 name = string(type);
            std::vector<quint32> ps;
            for (const char* p : of)
                ps.push_back(string(p));
            const quint32 list = append({quint32(ps.size())});
            for (quint32 p : ps)
                append({p});
            entries.emplace_back(name, list);
        }
        const quint32 list = append({quint32(entries.size())});
        for (const auto& [t, l] : entries)
            append({t, l});
        put(8, list);
    }
    // An alias list (alias, type) at the header.
    void aliases(std::initializer_list<std::pair<const char*, const char*>> pairs) {
        std::vector<std::pair<quint32, quint32>> entries;
        for (const auto& [a, t] : pairs)
            entries.emplace_back(string(a), string(t));
        const quint32 list = append({quint32(entries.size())});
        for (const auto& [a, t] : entries)
            append({a, t});
        put(4, list);
    }

    // A well-formed cache of about `target` bytes: types application/x-tNNNNNNN, each with the
    // parent text/plain, an alias, a glob *.eNNNNNNN and a content rule of `matchlets` chained
    // matchlets. Names are zero-padded, so every list is in the order the lookups search.
    static QByteArray large(qint64 target, int matchlets = 4) {
        MimeCacheBuilder c;
        // Per type: strings (~70), a parent entry and list (16), an alias (8), a glob (12), a
        // match (16) and its matchlets (32 + 8 each).
        const qint64 perType = 122 + 40 * matchlets;
        const quint32 n = quint32(std::max<qint64>(1, target / perType));
        const auto padded = [](quint32 i) { return QByteArray::number(i).rightJustified(8, '0'); };
        std::vector<quint32> types(n), aliasNames(n), globs(n);
        const quint32 plain = c.string("text/plain");
        for (quint32 i = 0; i < n; ++i) {
            types[i] = c.string("application/x-t" + padded(i));
            aliasNames[i] = c.string("application/x-a" + padded(i));
            globs[i] = c.string("*.e" + padded(i));
        }
        std::vector<quint32> parentLists(n);
        for (quint32 i = 0; i < n; ++i)
            parentLists[i] = c.append({1, plain});
        c.put(8, c.append({n}));
        for (quint32 i = 0; i < n; ++i)
            c.append({types[i], parentLists[i]});
        c.put(4, c.append({n}));
        for (quint32 i = 0; i < n; ++i)
            c.append({aliasNames[i], types[i]});
        c.put(20, c.append({n}));
        for (quint32 i = 0; i < n; ++i)
            c.append({globs[i], types[i], 50});
        // Content rules: each match's matchlets a chain, values of 8 bytes.
        std::vector<quint32> firsts(n);
        for (quint32 i = 0; i < n; ++i) {
            const quint32 base = quint32(c.bytes.size());
            const quint32 values = base + 32 * quint32(matchlets);
            for (int m = 0; m < matchlets; ++m) {
                const quint32 at = base + 32 * quint32(m);
                const bool last = m == matchlets - 1;
                c.put(at, 0);
                c.put(at + 4, 1);
                c.put(at + 8, 1);
                c.put(at + 12, 8);
                c.put(at + 16, values + 8 * quint32(m));
                c.put(at + 20, 0);
                c.put(at + 24, last ? 0 : 1);
                c.put(at + 28, last ? 0 : at + 32);
            }
            for (int m = 0; m < matchlets; ++m)
                c.bytes.append(("M" + padded(i)).left(7) + char('0' + m % 10));
            firsts[i] = base;
        }
        const quint32 matches = quint32(c.bytes.size());
        for (quint32 i = 0; i < n; ++i)
            c.append({50, types[i], 1, firsts[i]});
        c.put(24, c.append({n, 64, matches}));
        return c.bytes;
    }
};
