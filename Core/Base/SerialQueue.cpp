/*
 * Runs jobs one after another on a thread of their own by posting them to an object that lives
 * there. Jobs given through async() are counted per queue and in total, while sync() leaves the
 * counts alone. A registry finds the queue of the current thread, and its lock also guards the
 * per-queue counts.
 */
#include "Core/Base/SerialQueue.h"

#include <QCoreApplication>
#include <QThread>

#include <QHash>
#include <atomic>
#include <mutex>

namespace {
std::atomic<int> unfinishedWork{0};
std::atomic<quint64> givenWork{0};
// Every queue, by the thread it runs on: what the job running on a thread belongs to.
std::mutex registryLock;
QHash<QThread*, SerialQueue*>& registry() {
    static QHash<QThread*, SerialQueue*> queues;
    return queues;
}
} // namespace

SerialQueue::SerialQueue(const QString& label) : m_label(label) {
    m_thread = new QThread;
    m_thread->setObjectName(label);
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    // The context belongs to the worker thread, so it is deleted there as the thread finishes, and
    // jobs still posted to it go with it.
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    {
        std::lock_guard lock(registryLock);
        registry().insert(m_thread, this);
    }
    m_thread->start();
}

SerialQueue::~SerialQueue() {
    {
        std::lock_guard lock(registryLock);
        registry().remove(m_thread);
    }
    m_thread->quit();
    // Dropped jobs still lower the counts through this object, so it must outlive the thread. A
    // thread cannot wait for itself, so a queue must not be destroyed from its own job.
    m_thread->wait();
    delete m_thread;
}

void SerialQueue::async(std::function<void()> work) {
    // Counted before it is posted and done once it ran or was dropped with its queue, so a job that
    // gives another keeps the count above zero throughout.
    adjust(+1);
    ++givenWork;
    // A shared pointer runs its deleter even when it holds null; the count falls once the last
    // copy is gone, whether the job ran or not.
    std::shared_ptr<void> done(nullptr, [this](void*) { adjust(-1); });
    QMetaObject::invokeMethod(
        m_context,
        [work = std::move(work), done = std::move(done)]() mutable {
            work();
            // Lowers the count as soon as the work returns, without waiting for Qt to free the
            // posted call.
            done.reset();
        },
        Qt::QueuedConnection);
}

void SerialQueue::adjust(int by) {
    std::lock_guard lock(registryLock);
    unfinishedWork += by;
    m_unfinished += by;
}

void SerialQueue::sync(const std::function<void()>& work) {
    // A blocking call posted to the caller's own thread would deadlock.
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

bool SerialQueue::isCurrent() const {
    return QThread::currentThread() == m_thread;
}

int SerialQueue::unfinished() {
    return unfinishedWork.load();
}

quint64 SerialQueue::given() {
    return givenWork.load();
}

QStringList SerialQueue::busy() {
    std::lock_guard lock(registryLock);
    QStringList out;
    for (const SerialQueue* q : std::as_const(registry()))
        if (q->m_unfinished > 0) out << q->m_label;
    return out;
}

int SerialQueue::unfinishedBut(const QStringList& labels) {
    if (labels.isEmpty()) return unfinished();
    std::lock_guard lock(registryLock);
    int n = 0;
    for (const SerialQueue* q : std::as_const(registry()))
        if (!labels.contains(q->m_label)) n += q->m_unfinished;
    return n;
}

SerialQueue::Waiting::Waiting() {
    std::lock_guard lock(registryLock);
    // Null on a thread no queue owns, and then both ends of the wait do nothing.
    m_queue = registry().value(QThread::currentThread());
    if (!m_queue) return;
    --unfinishedWork;
    --m_queue->m_unfinished;
}

SerialQueue::Waiting::~Waiting() {
    if (!m_queue) return;
    std::lock_guard lock(registryLock);
    // Moving this count on shows a waiter that work resumed, even if the job ends before it looks
    // again.
    ++givenWork;
    ++unfinishedWork;
    ++m_queue->m_unfinished;
}

// Counted as given but never as unfinished.
void SerialQueue::onMain(std::function<void()> work) {
    ++givenWork;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
