#pragma once
// File types by name and contents, from the desktop's MIME database as the MIME cache check
// left it at start: every type lookup of the program goes through here, so no library reads a
// cache the check left out. Safe on any thread.
#include <QByteArray>
#include <QString>

namespace Platform::MimeTypes {

struct Type {
    QString name;            // "text/plain"; "application/octet-stream" when nothing is known
    QString comment;         // the database's description, empty when it has none
    QString iconName;        // "text-plain"
    QString genericIconName; // "text-x-generic"
    bool isDefault() const { return name == QLatin1String("application/octet-stream"); }
};

// The type a file of that name has by its name alone ("x.png": "image/png").
Type forFileName(const QString& fileName);
// The type a name stands for, aliases resolved.
Type forName(const QString& name);
// The type by the file's name and the first bytes of its contents.
Type forNameAndData(const QString& fileName, const QByteArray& head);
// Whether a file of type `name` is also one of type `parent` ("text/x-csrc" is "text/plain").
bool inherits(const QString& name, const QString& parent);

} // namespace Platform::MimeTypes
