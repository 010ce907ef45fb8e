/*
 * Reads a release feed in one forward pass and picks one release from it. items() opens an item at
 * its start tag, fills it from enclosure attributes and child elements, and stores it at its end
 * tag; newest() then walks that list, keeping the best item so far. Version order itself is
 * decided by AppUpdateChecker::isNewer.
 */
#include "Core/Cleanup/UpdateFeed.h"

#include "Core/Cleanup/AppUpdateChecker.h"

#include <QList>
#include <QXmlStreamReader>

QList<UpdateFeed::Item> UpdateFeed::items(const QByteArray& document) {
    QList<Item> out;
    std::optional<Item> current;
    QString text;
    QXmlStreamReader xml(document);
    // With namespace processing on, a prefix the feed never declares would be a syntax error and
    // end the reading early.
    xml.setNamespaceProcessing(false);
    const QLatin1String shortName(kShortName), buildName(kBuildName);
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::StartElement: {
            // Clearing at each start tag means an end tag sees only the text since the latest
            // opening one, not the white space or values before it.
            text.clear();
            const QStringView name = xml.qualifiedName();
            if (name == QLatin1String("item")) {
                current = Item{};
            } else if (name == QLatin1String("enclosure") && current && !xml.attributes().isEmpty()) {
                // Attributes and child elements write the same two fields, so whichever comes
                // later in the item wins.
                for (const QXmlStreamAttribute& a : xml.attributes()) {
                    if (a.qualifiedName() == shortName)
                        current->shortVersion = a.value().toString();
                    else if (a.qualifiedName() == buildName)
                        current->build = a.value().toString();
                }
            }
            break;
        }
        case QXmlStreamReader::Characters:
            if (!xml.isCDATA()) text += xml.text();
            break;
        case QXmlStreamReader::EndElement: {
            const QStringView name = xml.qualifiedName();
            const QString value = text.trimmed();
            if (name == shortName) {
                // An empty element leaves a value already taken from the enclosure in place.
                if (!value.isEmpty() && current) current->shortVersion = value;
            } else if (name == buildName) {
                if (!value.isEmpty() && current) current->build = value;
            } else if (name == QLatin1String("item")) {
                if (current) out.append(*current);
                current.reset();
            }
            break;
        }
        default:
            break;
        }
    }
    return out;
}

std::optional<UpdateFeed::Item> UpdateFeed::newest(const QByteArray& document) {
    const QList<Item> all = items(document);
    if (all.isEmpty()) return std::nullopt;
    Item best = all.first();
    for (qsizetype i = 1; i < all.size(); ++i) {
        const Item& it = all[i];
        // Like is compared with like: a marketing version never against a build number.
        bool newer = false;
        // If one item has only a marketing version and the other only a build, no branch applies
        // and the earlier one stays. A best item with neither gives way to a version newer than
        // "0".
        if (it.shortVersion && best.shortVersion)
            newer = AppUpdateChecker::isNewer(*it.shortVersion, *best.shortVersion);
        else if (it.build && best.build)
            newer = AppUpdateChecker::isNewer(*it.build, *best.build);
        else if (!best.shortVersion && !best.build)
            newer = AppUpdateChecker::isNewer(it.shortVersion.value_or(it.build.value_or("0")),
                                              QStringLiteral("0"));
        if (newer) best = it;
    }
    return best;
}
