#pragma once
// Reads the update feed another app declares (an RSS document of releases in the software-update
// framework's format) and names its newest release.
#include <QByteArray>
#include <QString>
#include <optional>

namespace UpdateFeed {
struct Item {
    std::optional<QString> shortVersion; // the marketing version
    std::optional<QString> build;        // the build number
    bool operator==(const Item&) const = default;
};
// The feed names are matched as written, prefix included: namespaces are not processed.
inline constexpr const char* kShortName = "sparkle:shortVersionString";
inline constexpr const char* kBuildName = "sparkle:version";

// Every item closed before the end or the first syntax error, in document order.
QList<Item> items(const QByteArray& document);
// The newest item by version; none when the document yields no item.
std::optional<Item> newest(const QByteArray& document);
} // namespace UpdateFeed
