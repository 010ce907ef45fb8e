/*
 * Builds the texts of the breadcrumb bar from nodes of the scan tree. One function follows parent
 * links from the focus up to the root, the other formats sizes and a share of the focus; neither
 * keeps any state.
 */
#include "Core/Storage/StorageCrumbs.h"

#include "Core/Base/FileName.h"
#include "Core/Base/Fmt.h"
#include "Core/Storage/StoragePage.h"

namespace StorageCrumbs {
QList<Crumb> crumbs(const FileNode& focus) {
    QList<Crumb> out;
    for (FileNode n = focus; n.isValid(); n = n.parent()) {
        const bool root = !n.parent().isValid();
        // The root's name is the scanned folder's whole path; its crumb is the last component.
        out.prepend(
            {FileName::display(root ? StoragePage::lastComponent(n.name()) : n.name()), n, n == focus});
    }
    return out;
}

QString info(const FileNode& hovered, const FileNode& focus, const QString& hint) {
    if (hovered.isValid()) {
        // A focus of 0 or 1 bytes is replaced by 1.0, so an empty folder never leads to a division
        // by zero.
        const double whole = focus.size() >= 2 ? double(focus.size()) : 1.0;
        return FileName::display(hovered.name()) + QStringLiteral(" \u2014 ") +
               Fmt::bytes(double(hovered.size()), 1) + " (" +
               Fmt::percent(double(hovered.size()) / whole, 1) +
               QStringLiteral(") \u00b7 click to open in Rurodida");
    }
    return Fmt::bytes(double(focus.size()), 1) + QStringLiteral(" \u00b7 ") + hint;
}
} // namespace StorageCrumbs
