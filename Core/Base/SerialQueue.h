#pragma once
// One worker thread named after its label ("rurodida.monitor"); work runs in the order given.
#include <QString>
#include <functional>
#include <memory>

class QThread;
class QObject;

class SerialQueue {
public:
    explicit SerialQueue(const QString& label);
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Runs the work and waits for it; runs it directly when called from the queue itself.
    void sync(const std::function<void()>& work);
    bool isCurrent() const;
    QString label() const { return m_label; }

    // Posts work to the main thread's event loop (runs at once when there is no application).
    static void onMain(std::function<void()> work);

private:
    QString m_label;
    QThread* m_thread = nullptr;
    QObject* m_context = nullptr;
};
