// The speed probe's own ceiling: a run against a loopback server that answers as fast as the
// kernel moves bytes (HEAD at once, GET an endless body, POST read and dropped), with curl's
// figures against the same server beside it. Nothing leaves 127.0.0.1.
//
//     build/bench/SpeedProbeDriver [seconds per direction, default 4]
#include "Core/WiFi/SpeedProbe.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>
#include <QTimer>
#include <arpa/inet.h>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {
// Measures the speed probe, and then curl, against a small HTTP server running on threads of this
// same process. The server listens on a port the kernel picks, and each accepted connection gets
// its own thread, which answers requests until the peer closes or an endless download ends. The
// probe runs under the Qt event loop until its summary arrives, and curl runs only after that, so
// the two never share the bandwidth. This flag is set at the very end to stop downloads still
// being sent.
std::atomic<bool> g_stop{false};

// send may take only part of the data, so the loop goes on from where it stopped. MSG_NOSIGNAL
// makes a closed peer an error return; without it SIGPIPE would end the whole program.
bool sendAll(int fd, const char* data, size_t n) {
    while (n > 0) {
        const ssize_t k = ::send(fd, data, n, MSG_NOSIGNAL);
        if (k <= 0) return false;
        data += k;
        n -= size_t(k);
    }
    return true;
}

// One connection: requests one after another (keep-alive), as the probe and curl send them.
void serve(int fd) {
    std::vector<char> body(1 << 20, 'd');
    std::vector<char> in(1 << 20);
    std::string head;
    for (;;) {
        size_t end;
        // A request's head may arrive in pieces, so bytes are gathered until the blank line that
        // ends it.
        while ((end = head.find("\r\n\r\n")) == std::string::npos) {
            const ssize_t k = ::recv(fd, in.data(), in.size(), 0);
            if (k <= 0) return void(::close(fd));
            head.append(in.data(), size_t(k));
        }
        const std::string request = head.substr(0, end);
        // Bytes read past the blank line belong to the body or the next request. HEAD puts them
        // back into head; POST counts them as body already received.
        std::string rest = head.substr(end + 4);
        head.clear();
        if (request.rfind("HEAD", 0) == 0) {
            head = rest;
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 38)) break;
        } else if (request.rfind("GET", 0) == 0) {
            // The declared length is 2^40 bytes, far more than a run takes, so the client ends the
            // download by closing. The connection cannot be reused after that, hence the break.
            const char* h = "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\n\r\n";
            if (!sendAll(fd, h, std::strlen(h))) break;
            while (!g_stop && sendAll(fd, body.data(), body.size())) {
            }
            break;
        } else {
            long long left = 0;
            for (const char* key : {"Content-Length:", "content-length:"})
                if (size_t at = request.find(key); at != std::string::npos)
                    left = std::atoll(request.c_str() + at + std::strlen(key));
            // With a Content-Length of 1000 and 200 bytes already in rest, 800 are still to be
            // read. Capping each recv at left keeps it from running into the next request.
            left -= (long long)rest.size();
            while (left > 0) {
                const ssize_t k = ::recv(fd, in.data(), std::min<size_t>(in.size(), size_t(left)), 0);
                if (k <= 0) return void(::close(fd));
                left -= k;
            }
            if (!sendAll(fd, "HTTP/1.1 200 OK\r\nContent-Length: 0\r\n\r\n", 38)) break;
        }
    }
    ::close(fd);
}

int listenLoopback(quint16* port) {
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(s, 64) != 0) return -1;
    // The port was left at 0 for bind, so the kernel chose a free one; getsockname tells which.
    socklen_t len = sizeof a;
    ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &len);
    *port = ntohs(a.sin_port);
    return s;
}

// curl prints bytes per second: 125000000 becomes 1 Gbps. Output that is no number, such as none
// at all, gives 0.
double curlFigure(const QStringList& args) {
    QProcess p;
    p.start("/usr/bin/curl", args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).toDouble() * 8 / 1e9;
}
} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 4;
    quint16 port = 0;
    const int listener = listenLoopback(&port);
    if (listener < 0) return std::fprintf(stderr, "cannot listen on 127.0.0.1\n"), 1;
    // Accepting on its own thread leaves the main one free for the event loop, and a thread per
    // connection lets parallel streams run at once.
    std::thread([listener] {
        for (int c; (c = ::accept(listener, nullptr, nullptr)) >= 0;)
            std::thread(serve, c).detach();
    }).detach();
    const QString url = QString("http://127.0.0.1:%1/").arg(port);

    SpeedProbe::Options o;
    o.streamMs = seconds * 1000;
    // 64 GiB; the cast comes before the shift because 64 << 30 does not fit in an int.
    o.uploadBytes = qint64(64) << 30;
    SpeedProbe probe(o);
    QJsonObject summary;
    // The callback keeps the summary and ends app.exec() below, so the figures are printed only
    // once they are there.
    probe.run(url, [&](const QByteArray& s) {
        summary = QJsonDocument::fromJson(s).object();
        app.quit();
    });
    app.exec();
    std::printf("probe: download %.2f Gbps, upload %.2f Gbps, base rtt %.3f ms, %.0f RPM\n",
                summary.value("dl_throughput").toDouble() / 1e9,
                summary.value("ul_throughput").toDouble() / 1e9, summary.value("base_rtt").toDouble(),
                summary.value("responsiveness").toDouble());

    if (QFile::exists("/usr/bin/curl")) {
        const QString t = QString::number(seconds);
        const double down =
            curlFigure({"-s", "-o", "/dev/null", "-w", "%{speed_download}", "--max-time", t, url});
        QTemporaryFile upload;
        upload.open();
        upload.resize(qint64(16) << 30); // sparse: read as zeros, costs no disk
        const double up = curlFigure({"-s", "-o", "/dev/null", "-w", "%{speed_upload}", "--max-time", t, "-X",
                                      "POST", "-T", upload.fileName(), url});
        std::printf("curl (one stream): download %.2f Gbps, upload %.2f Gbps\n", down, up);
    }
    g_stop = true;
    return 0;
}
