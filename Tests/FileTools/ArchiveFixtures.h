#pragma once
// Archives written for the archive tool's tests: plain files of the names given (any bytes, "../"
// and all), each holding `content`.
#include <QByteArray>
#include <QList>
#include <archive.h>
#include <archive_entry.h>

inline bool writeArchive(const QByteArray& path, bool zip, const QList<QByteArray>& names,
                         const QByteArray& content = "ok") {
    archive* a = archive_write_new();
    if (zip)
        archive_write_set_format_zip(a);
    else
        archive_write_set_format_pax_restricted(a);
    bool ok = archive_write_open_filename(a, path.constData()) == ARCHIVE_OK;
    for (const QByteArray& name : names) {
        if (!ok) break;
        archive_entry* e = archive_entry_new();
        archive_entry_copy_pathname(e, name.constData());
        archive_entry_set_filetype(e, AE_IFREG);
        archive_entry_set_perm(e, 0644);
        archive_entry_set_size(e, content.size());
        // A name that is no UTF-8 goes in as its bytes, with a warning.
        ok = archive_write_header(a, e) >= ARCHIVE_WARN &&
             archive_write_data(a, content.constData(), size_t(content.size())) == content.size();
        archive_entry_free(e);
    }
    ok = archive_write_close(a) == ARCHIVE_OK && ok;
    archive_write_free(a);
    return ok;
}
