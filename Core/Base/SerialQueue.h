#pragma once
// One worker thread named after its label ("rurodida.monitor"); work runs in the order given.
#include <QString>
#include <QStringList>
#include <QtGlobal>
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

    // Work given to any queue and not yet finished, and a count every async() and onMain() moves
    // on: together they let a waiter tell that all queues are quiet, even when work came and went
    // while it looked.
    static int unfinished();
    static quint64 given();
    // The labels of the queues with such work, for a waiter to say what it waited on.
    static QStringList busy();
    // Unfinished work on the queues not named.
    static int unfinishedBut(const QStringList& labels);

    // Held by a job for as long as it only waits for time to pass or for a nudge (a sampling run
    // between two samples): meanwhile it is not unfinished work, and it is given anew when the
    // wait ends. Only on a queue's own thread, inside a job.
    class Waiting {
    public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting&) = delete;
        Waiting& operator=(const Waiting&) = delete;

    private:
        SerialQueue* m_queue;
    };

private:
    void adjust(int by);

    QString m_label;
    QThread* m_thread = nullptr;
    int m_unfinished = 0; // under the registry's lock
    QObject* m_context = nullptr;
};
