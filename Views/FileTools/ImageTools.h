#pragma once
// The File Tools that need the image and PDF writers: image conversion, images to PDF,
// documents to PDF, and QR codes made and read. Each writes one file by its name's bytes under a
// temporary name and renames it into place only while nothing holds the name, so a failure leaves
// nothing half-written and nothing of the user's is replaced.
#include "Core/FileTools/OutputName.h"

#include <QStringList>
#include <optional>

namespace ImageTools {
// `format` is "png", "jpg" or "webp"; `longestSide` 0 keeps the size. Into `outFolder`, or
// beside the input when it is empty.
ToolResult convert(const QString& path, const QString& format, int longestSide,
                   const QString& outFolder = {});
// One page per image, each scaled to fit an A4 page.
ToolResult imagesToPdf(const QStringList& paths, const QString& pdfPath);
// Plain text, Markdown (.md, .markdown) or HTML (.html, .htm), by the file's suffix.
ToolResult documentToPdf(const QString& path, const QString& pdfPath);
ToolResult makeQR(const QString& text, const QString& pngPath);
// The text of the first QR code in the image, nothing when there is none.
std::optional<QString> readQR(const QString& imagePath);
QStringList writableFormats();
} // namespace ImageTools
