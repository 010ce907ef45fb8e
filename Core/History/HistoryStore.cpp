/*
 * Collects monitor ticks into one point a minute, keeps the points in memory and mirrors them to a
 * CSV file. Construction loads that file, dropping minutes past the retention time; afterwards
 * record() adds ticks to the accumulators and, once 60 seconds have passed, appends a point to the
 * list and the file. The list, the model and the revision move together, and the change signal
 * comes last. File failures are not reported: the minutes in memory stay usable. Nothing here
 * takes a lock, so calls have to come from one thread.
 */
#include "Core/History/HistoryStore.h"

#include "Core/Base/AppPaths.h"
#include "Core/Base/JsonStore.h"
#include "Core/Base/Settings.h"
#include "Core/History/HistoryPointsModel.h"
#include "Core/History/HistoryStoreFiles.h"
#include "Core/Monitor/SystemMonitor.h"
#include "Platform/Kernel/PathBytes.h"
#include "Platform/Kernel/PrivateFolder.h"
#include "Platform/Kernel/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
constexpr char kHistoryFile[] = "history.csv";

// One number of a history line; anything that is not wholly a number counts as 0.
double fieldValue(const char* from, const char* to) {
    double v = 0;
    // from_chars ignores the locale and skips no blanks, so " 5" and "5 " both give 0. Checking
    // the end pointer is what rejects "3abc", which would otherwise read as 3.
    const auto r = std::from_chars(from, to, v);
    return r.ec == std::errc() && r.ptr == to ? v : 0;
}

bool isUtf8(const QByteArray& text) {
    const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return uchar(c) < 0x80; });
    if (ascii) return true;
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder does its work only when its result is turned into a QString, so this otherwise
    // unused variable has to stay for hasError() to mean anything.
    const QString decoded = decoder(text);
    return !decoder.hasError();
}

// Appends the line to an existing regular file, never through a link. A write that falls short
// is cut back off, so a full disk does not leave half a line for the next one to join.
void appendTo(const QByteArray& path, const QByteArray& line) {
    // Without O_CREAT a missing file is not made here. O_NONBLOCK keeps the open from hanging if
    // the path is a pipe with no reader.
    const int fd = ::open(path.constData(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return;
    struct stat st {};
    // Checks the opened descriptor, not the path, so the file tested is the file written. The size
    // read here is also the length a failed write is cut back to.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return;
    }
    qsizetype done = 0;
    // A write may take only part of the line, so the loop goes on from where it stopped. An
    // interrupted call is retried; any other error, or no progress, ends it.
    while (done < line.size()) {
        const ssize_t n = ::write(fd, line.constData() + done, size_t(line.size() - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += n;
    }
    if (done != line.size() && ::ftruncate(fd, st.st_size) != 0) {
        // Nothing more can be done; the next load drops the broken line.
    }
    ::close(fd);
}
} // namespace

QDateTime HistoryStore::Point::dateTime() const {
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(date * 1000.0)), Qt::UTC);
}

// Built on first use and never deleted, so its destructor does not run at exit and save() has to
// be called explicitly.
HistoryStore& HistoryStore::shared() {
    static HistoryStore* store = new HistoryStore;
    return *store;
}

HistoryStore::HistoryStore(QObject* parent) : HistoryStore(Options{}, parent) {}

HistoryStore::HistoryStore(Options options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_model(std::make_unique<HistoryPointsModel>(*this)) {
    // The order matters: the clock needs m_options, filePath() needs m_dir, and load() comes last
    // because it uses all of them.
    m_minuteStart = nowSeconds();
    m_dir = m_options.dir.isEmpty() ? AppPaths::dataDir() : m_options.dir;
    Platform::makeFolders(m_dir); // a failure shows only as failed writes later
    m_files = std::make_unique<Files>(m_dir);
    load();
}

// Defined here because the header only declares Files and HistoryPointsModel, and unique_ptr needs
// the full types to delete them.
HistoryStore::~HistoryStore() = default;

void HistoryStore::setFreeSpaceRecorder(std::function<void(std::optional<double>)> f) {
    m_options.freeSpace = std::move(f);
}

QString HistoryStore::filePath(const QString& name) const {
    return m_dir + QLatin1Char('/') + name;
}

qint64 HistoryStore::retentionDays() const {
    const qint64 days = m_options.retentionDays
                            ? m_options.retentionDays()
                            : Settings::shared().integer(SettingKey::historyRetentionDays);
    // Zero or a negative number would put the cutoff at or after now and drop the whole history,
    // so it counts as 30 days.
    return days < 1 ? 30 : days;
}

double HistoryStore::nowSeconds() const {
    const qint64 ms =
        m_options.now ? m_options.now().toMSecsSinceEpoch() : QDateTime::currentMSecsSinceEpoch();
    return double(ms) / 1000.0;
}

void HistoryStore::load() {
    const double cutoff = nowSeconds() - double(retentionDays()) * 86400.0;
    loadCSV(cutoff);
    loadUsage(cutoff);
    m_model->reset();
    ++m_revision;
}

// Walks the text once without copying lines. The array f is reused between lines, which is sound
// because a line is taken only when its first ten fields were overwritten, and the eleventh is
// read only if present.
QList<HistoryStore::Point> HistoryStore::parseCSV(const QByteArray& text, double cutoff, qsizetype* lines) {
    QList<Point> out;
    qsizetype nonEmpty = 0;
    const char* p = text.constData();
    const char* const end = p + text.size();
    std::array<double, 11> f{};
    while (p < end) {
        const char* nl = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
        // A last line without a line feed is still parsed.
        if (!nl) nl = end;
        if (nl > p) {
            ++nonEmpty;
            int count = 0;
            const char* s = p;
            while (s < nl) {
                const char* c = static_cast<const char*>(std::memchr(s, ',', size_t(nl - s)));
                if (!c) c = nl;
                // Nothing between two commas is not a field and does not raise the count, so a
                // ten-column line with one blank counts nine and is dropped.
                if (c > s) {
                    if (count < 11) f[count] = fieldValue(s, c);
                    ++count;
                }
                s = c + 1;
            }
            // Ten columns are enough; a missing eleventh makes pressure 0, and further ones are
            // ignored. A minute dated exactly at the cutoff is kept.
            if (count >= 10 && f[0] >= cutoff)
                out.append(
                    {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8], f[9], count > 10 ? f[10] : 0});
        }
        p = nl + 1;
    }
    if (lines) *lines = nonEmpty;
    return out;
}

void HistoryStore::loadCSV(double cutoff) {
    const Platform::FileRead r =
        Platform::readRegularFile(filePath(kHistoryFile), JsonStore::kHistoryMaxBytes);
    if (r.status != Platform::FileRead::read || !isUtf8(r.bytes)) return; // left alone
    qsizetype lines = 0;
    m_points = parseCSV(r.bytes, cutoff, &lines);
    // Fewer points than lines means some were too old or too short, so the file is written again
    // without them. record() only adds, which leaves the trimming to loading.
    if (m_points.size() < lines) rewrite();
}

void HistoryStore::rewrite() {
    QByteArray all;
    all.reserve(m_points.size() * 64);
    for (const Point& p : m_points)
        all += csvLine(p);
    JsonStore::writeBytes(filePath(kHistoryFile), all); // a failure leaves the old file
}

QByteArray HistoryStore::csvLine(const Point& p) {
    // to_chars never looks at the process's locale, so a comma-decimal user still gets full stops.
    struct Column {
        double v;
        int decimals;
    };
    // The order must match the fields parseCSV() reads back. Dates are rounded to whole seconds,
    // so 1700000059.6 is stored as 1700000060 and a reloaded point can differ slightly from the
    // one in memory.
    const Column cols[] = {{std::round(p.date), 0},
                           {p.cpu, 4},
                           {p.memory, 4},
                           {p.down, 0},
                           {p.up, 0},
                           {p.read, 0},
                           {p.write, 0},
                           {p.battery, 3},
                           {p.cpuTemp, 1},
                           {p.gpu, 3},
                           {p.pressure, 0}};
    char buf[512];
    char* at = buf;
    char* const end = buf + sizeof buf;
    for (const Column& c : cols) {
        if (at != buf) *at++ = ',';
        // Stopping two bytes short leaves room for the comma or line feed that follows. On failure
        // the write position has not moved, so the 0 replaces whatever was begun.
        const auto r = std::to_chars(at, end - 2, c.v, std::chars_format::fixed, c.decimals);
        if (r.ec != std::errc())
            *at++ = '0'; // a value too long for a line is not a reading
        else
            at = r.ptr;
    }
    *at++ = '\n';
    return QByteArray(buf, at - buf);
}

void HistoryStore::appendLine(const Point& p) {
    const QString path = filePath(kHistoryFile);
    const QByteArray native = Platform::PathBytes::toBytes(path);
    const QByteArray line = csvLine(p);
    struct stat st {};
    // lstat() looks at a link itself, so even a link to nowhere counts as present and is not
    // replaced; the regular-file test below then skips it.
    if (::lstat(native.constData(), &st) != 0) {
        // Only a file that is really not there is created; any other failure keeps the file.
        if (errno == ENOENT) Platform::replaceFile(path, line, nullptr, mode_t(Platform::kPrivateFileMode));
        return;
    }
    if (S_ISREG(st.st_mode)) appendTo(native, line);
}

HistoryStore::Sample HistoryStore::sampleOf(const SystemMonitor& m, double interval) {
    Sample s;
    const MemorySample& mem = m.memory();
    double gpu = 0;
    for (const GPUInfo& g : m.gpus())
        gpu = std::max(gpu, g.utilization);
    // The positions are fixed: record() averages or sums by index. Rates become amounts, so 1000
    // bytes a second over 2 seconds add 2000. Without a battery the value is -1, which stays -1
    // when averaged and cannot be taken for an empty one.
    s.values = {m.cpu().total,
                mem.total > 0 ? mem.used / mem.total : 0,
                m.netDown() * interval,
                m.netUp() * interval,
                m.diskRead() * interval,
                m.diskWrite() * interval,
                m.battery().present ? m.battery().percent : -1,
                m.sensors().cpuTemp.value_or(0),
                gpu};
    // A level the kernel did not give is no level at all, not "normal".
    s.pressure = mem.pressureKnown ? double(mem.pressure) : 0;
    if (const std::optional<VolumeInfo> root = m.rootVolume()) s.freeBytes = root->availableImportant;
    return s;
}

void HistoryStore::record(const SystemMonitor& monitor, double interval) {
    record(sampleOf(monitor, interval), interval);
}

void HistoryStore::record(const Sample& sample, double interval) {
    m_interval = interval;
    for (size_t i = 0; i < m_acc.size(); ++i)
        m_acc[i] += sample.values[i];
    // Pressure keeps the minute's worst level, as an average would hide a short spike.
    m_accPressure = std::max(m_accPressure, sample.pressure);
    ++m_accCount;
    // The clock ends a minute, not the number of ticks, so a long pause yields one point dated at
    // its start rather than one per missed minute.
    if (nowSeconds() - m_minuteStart < 60 || m_accCount <= 0) return;
    const double n = double(m_accCount);
    // Shares, battery, temperature and GPU are averaged; the four byte counts stay sums. With 30
    // ticks and a processor sum of 15 the point gets 0.5, while 30 times 2000 bytes received stays
    // 60000.
    const Point p{m_minuteStart, m_acc[0] / n, m_acc[1] / n, m_acc[2],     m_acc[3],     m_acc[4],
                  m_acc[5],      m_acc[6] / n, m_acc[7] / n, m_acc[8] / n, m_accPressure};
    // The list may change only between these two calls, so that the model can announce the new row
    // around it.
    m_model->beginAppend();
    m_points.append(p);
    m_model->endAppend();
    appendLine(p);
    if (m_options.freeSpace) m_options.freeSpace(sample.freeBytes);
    m_acc.fill(0);
    m_accPressure = 0;
    m_accCount = 0;
    // The next minute starts at this tick, not 60 seconds after the last start, so a late tick
    // does not shorten it.
    m_minuteStart = nowSeconds();
    // Raised before the signal, so a binding that reads the revision in response sees the new
    // number.
    ++m_revision;
    emit pointsChanged();
}
