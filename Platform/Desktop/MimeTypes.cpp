// GLib's headers use words Qt defines as macros: they come first.
#include <gio/gio.h>

#include "Platform/Desktop/MimeCache.h"
#include "Platform/Desktop/MimeTypes.h"

#include <QFile>

namespace {
QString taken(gchar* s) {
    const QString out = QString::fromUtf8(s ? s : "");
    g_free(s);
    return out;
}

Platform::MimeTypes::Type described(const QString& name) {
    Platform::MimeTypes::Type t;
    t.name = name.isEmpty() ? QStringLiteral("application/octet-stream") : name;
    const QByteArray type = t.name.toUtf8();
    // The library's own description for a type without one is made up ("x-foo type"): only the
    // database's counts.
    gchar* description = g_content_type_get_description(type.constData());
    if (description && g_strcmp0(description, (type + " type").constData()) != 0)
        t.comment = QString::fromUtf8(description);
    g_free(description);
    if (GIcon* icon = g_content_type_get_icon(type.constData())) {
        if (G_IS_THEMED_ICON(icon))
            if (const gchar* const* names = g_themed_icon_get_names(G_THEMED_ICON(icon)); names && names[0])
                t.iconName = QString::fromUtf8(names[0]);
        g_object_unref(icon);
    }
    if (t.iconName.isEmpty()) t.iconName = QString(t.name).replace(QLatin1Char('/'), QLatin1Char('-'));
    t.genericIconName = taken(g_content_type_get_generic_icon_name(type.constData()));
    return t;
}
} // namespace

namespace Platform::MimeTypes {

Type forFileName(const QString& fileName) {
    return forNameAndData(fileName, {});
}

Type forName(const QString& name) {
    const QByteArray n = name.toUtf8();
    return described(taken(g_content_type_from_mime_type(n.constData())));
}

Type forNameAndData(const QString& fileName, const QByteArray& head) {
    const QByteArray name = QFile::encodeName(fileName);
    gboolean uncertain = FALSE;
    return described(taken(g_content_type_guess(
        name.constData(), head.isNull() ? nullptr : reinterpret_cast<const guchar*>(head.constData()),
        gsize(head.size()), &uncertain)));
}

bool inherits(const QString& name, const QString& parent) {
    // Walked here, bounded, rather than by the library's recursion.
    return MimeCache::isA(name, parent);
}

} // namespace Platform::MimeTypes
