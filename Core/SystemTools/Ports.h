#pragma once
// What is waiting for connections: every listening TCP socket, as ss lists it; those of the
// user's own processes (every process's for the administrator) with the process's age, processor
// time, memory, program and working folder, whether it is a development server, and whether
// such a server has sat idle for a day.
#include <QHash>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

struct ListeningPort {
    qint64 port = 0;
    QString address; // as a socket list prints it: 127.0.0.1, [::1]; "All interfaces" for *
    int pid = 0;     // 0: no process in view holds the socket
    QString command;
    QString path;
    std::optional<QString> project;
    std::optional<QString> projectPath;
    QString uptime;
    double cpuTime = 0; // seconds
    double memory = 0;  // bytes
    bool idle = false;
    bool isDevServer = false;
    // When the process started (clock ticks after boot): a stop checks it is still the same one.
    qint64 startTicks = 0;

    QString id() const { return QString::number(pid) + '-' + QString::number(port); }
    bool operator==(const ListeningPort&) const = default;
};

namespace Ports {
// The last processor-time reading of each process, shared by overlapping loads. Keyed by pid
// and start time, so a reused pid starts afresh.
class CpuReadings {
public:
    CpuReadings();
    // Stores (cpu, at) and returns the previous reading, if any.
    std::optional<std::pair<double, double>> exchange(int pid, qint64 startTicks, double cpu, double at);

private:
    struct Impl;
    std::shared_ptr<Impl> m_impl;
};

struct Options {
    QString procRoot;                // default: Platform::procRoot()
    QString home;                    // default: the home folder
    std::function<double()> now;     // seconds; default: the wall clock
    CpuReadings* readings = nullptr; // default: the process-wide table
    uint uid = uint(-1);             // default: getuid(); 0 sees every process
};

QList<ListeningPort> load(const Options& options = {});

QString prettyEtime(const QString& etime);
std::optional<QString> wellKnown(qint64 port);
bool isDevServer(const QString& command);
// The idle rule over one reading and the previous one of the same process.
bool idle(double cpuTime, double at, const std::optional<std::pair<double, double>>& previous,
          const QString& etime);
// ps's elapsed-time text ("[D-][HH:]MM:SS") of a number of seconds.
QString etimeText(double seconds);

// Sends the terminate signal to the row's process only when it is still the one listed: the same
// start time and the user's own. `send` stands in for the signal in tests.
using Sender = std::function<bool(int pidfd)>;
bool stop(const ListeningPort& row, const Options& options = {}, Sender send = {});

// The other platform's tools' texts: the listening list of lsof -F pcn (pid → command and its
// (port, address) pairs, first pair per port), ps -o etime=,time=,rss=,comm= and lsof's cwd.
struct LsofProcess {
    QString command;
    QList<std::pair<qint64, QString>> ports;
};
QList<std::pair<int, LsofProcess>> parseLsofListen(const QString& text);
struct PsFields {
    QString etime;
    double cpuTime = 0, memory = 0;
    QString path;
};
PsFields parsePs(const QString& text, const QString& command);
std::optional<QString> parseLsofCwd(const QString& text);
} // namespace Ports
