#pragma once
// The File Tools' archive tool: files and folders into a new .zip, and a zip or tar extracted
// into a new folder beside it, refusing whatever would land outside that folder.
#include "Core/FileTools/OutputName.h"

#include <QStringList>

namespace ArchiveTool {
using Result = ToolResult;
// Folders are stored with everything under them; links are stored as links, never followed.
// What holds no content to keep (FIFOs, devices, sockets) is left out and named in `refused`.
Result compress(const QStringList& inputs, const QString& zipPath);
// Into a new folder named after the archive in `outFolder` (default: beside it). Absolute
// entries, "..", entries through links, devices and FIFOs are refused; nothing keeps set-id
// bits or owners; it stops before the disk would fill. A failure removes the new folder.
Result extract(const QString& archivePath, const QString& outFolder = {});
} // namespace ArchiveTool
