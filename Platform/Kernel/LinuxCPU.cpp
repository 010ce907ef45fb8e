#include "Platform/Kernel/LinuxCPU.h"

#include "Platform/Kernel/Roots.h"

#include <cstdlib>
#include <cstring>

namespace Platform {

namespace {
// Reads the next unsigned decimal field; false at the end of the line.
bool nextField(const char*& p, const char* end, quint64& v) {
    while (p < end && (*p == ' ' || *p == '\t'))
        ++p;
    if (p >= end || *p < '0' || *p > '9') return false;
    quint64 n = 0;
    while (p < end && *p >= '0' && *p <= '9')
        n = n * 10 + quint64(*p++ - '0');
    v = n;
    return true;
}
} // namespace

bool parseProcessorLoad(const QByteArray& text, QList<ProcessorLoad>& out) {
    QList<ProcessorLoad> result;
    const char* p = text.constData();
    const char* end = p + text.size();
    while (p < end) {
        const char* eol = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!eol) eol = end;
        // Per-processor lines are "cpuN ..."; the aggregate "cpu ..." line is not a processor.
        if (eol - p > 4 && memcmp(p, "cpu", 3) == 0 && p[3] >= '0' && p[3] <= '9') {
            const char* q = p + 3;
            while (q < eol && *q != ' ')
                ++q;
            // user nice system idle iowait irq softirq steal (guest time is already inside user).
            quint64 f[8] = {};
            int n = 0;
            while (n < 8 && nextField(q, eol, f[n]))
                ++n;
            if (n < 4) return false; // a truncated line: the table cannot be trusted
            ProcessorLoad l;
            l.user = quint32(f[0]);
            l.nice = quint32(f[1]);
            // Interrupt and stolen time is time the processor was not free for this machine's work,
            // and top counts it busy; waiting for I/O is idle time, as top shows it.
            l.system = quint32(f[2] + f[5] + f[6] + f[7]);
            l.idle = quint32(f[3] + f[4]);
            result.append(l);
        }
        p = eol + 1;
    }
    if (result.isEmpty()) return false;
    out = std::move(result);
    return true;
}

bool processorLoadInfo(QList<ProcessorLoad>& out) {
    const QByteArray text = readTickFile(procPath("stat"), 4 << 20);
    if (text.isEmpty()) return false;
    return parseProcessorLoad(text, out);
}

int loadAverages(double out[3]) {
    // getloadavg reads this very file on Linux; reading it here keeps tests able to move it.
    if (procRoot() == QLatin1String("/proc")) return getloadavg(out, 3);
    const QByteArray text = readFile(procPath("loadavg"), 4096);
    if (text.isEmpty()) return -1;
    const QList<QByteArray> parts = text.simplified().split(' ');
    int n = 0;
    for (; n < 3 && n < parts.size(); ++n) {
        bool ok = false;
        const double v = parts[n].toDouble(&ok);
        if (!ok) break;
        out[n] = v;
    }
    return n > 0 ? n : -1;
}

} // namespace Platform
