#pragma once
// Whether the network path is usable, reported on every change: the kernel's route changes
// heard on `rurodida.path`, satisfied while a default route leaves by an up interface. Updates
// arrive on the main thread.
#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class SerialQueue;

class PathMonitor : public QObject {
    Q_OBJECT
public:
    explicit PathMonitor(QObject* parent = nullptr);
    ~PathMonitor() override;
    void start();

    // From /proc/net/route and /proc/net/ipv6_route; `interfaceUp` tells an interface's state.
    static bool hasDefaultRoute(const QString& route, const QString& ipv6Route,
                                const std::function<bool(const QString&)>& interfaceUp);
    static bool defaultRouteNow();

signals:
    void updated(bool satisfied);

private:
    void listen();

    std::unique_ptr<SerialQueue> m_queue;
    std::shared_ptr<std::atomic_bool> m_stop = std::make_shared<std::atomic_bool>(false);
    int m_wake = -1; // an eventfd the listener also waits on
};
