#pragma once
// A checkup report as one self-contained HTML page (its style sheet inside, no scripts, images
// or outside references), and the name it is saved under. Writing and opening it is the
// interface layer's.
#include "Core/Checkup/CheckupReport.h"

#include <QLocale>

namespace CheckupReportExporter {
// "&", "<" and ">" as entities, the ampersand first; quotes stay.
QString escape(const QString& text);
QString html(const CheckupReport& report, const QLocale& locale = QLocale());
// "Vid Idurivu – SERIAL – DATE.html": the serial keeps letters, digits, space, "-", "_" and ".",
// loses any leading dots and at most 64 characters remain; "report" when nothing does.
QString fileName(const CheckupReport& report, const QLocale& locale = QLocale());
} // namespace CheckupReportExporter
