#include "Tests/Support/Wait.h"

#include "Core/Base/SerialQueue.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QThread>
#include <QThreadPool>

#include <algorithm>

#ifdef RURODIDA_GUI_TESTS
#include <QQuickWindow>
#include <QtGui/private/qwindow_p.h>
#include <QtQml/private/qabstractanimationjob_p.h>
#include <QtQuickTest/quicktest.h>
#endif

namespace {
// Posted to the main thread below every other event, so that when it arrives everything posted
// before it has run.
const QEvent::Type kMarker = static_cast<QEvent::Type>(QEvent::registerEventType());

// Counts the posted events the main thread delivers besides the marker: queued calls, queued
// signals, deferred deletes and events of the program's own kinds.
class PostedCounter : public QObject {
public:
    PostedCounter() { QCoreApplication::instance()->installEventFilter(this); }
    ~PostedCounter() override { QCoreApplication::instance()->removeEventFilter(this); }
    int others = 0;
    bool marked = false;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override {
        if (e->type() == kMarker && watched == this) {
            marked = true;
            return true;
        }
        if (e->type() == QEvent::MetaCall || e->type() == QEvent::DeferredDelete || e->type() >= QEvent::User)
            ++others;
        return false;
    }
};

// The pool is read on both sides of the queues: work of one that hands work to the other is
// counted by the second before the first ends.
bool threadsQuiet(const Wait::Held& held) {
    QThreadPool* pool = QThreadPool::globalInstance();
    return pool->activeThreadCount() <= held.poolThreads && SerialQueue::unfinishedBut(held.queues) == 0 &&
           pool->activeThreadCount() <= held.poolThreads;
}

void runEvents() {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// One look: the threads quiet, then a marker through the main thread's queue with no other
// posted event and no work given meanwhile, the threads still quiet after it.
bool quietRound(PostedCounter& counter, const Wait::Held& held, const QDeadlineTimer& deadline) {
    while (!threadsQuiet(held)) {
        if (deadline.hasExpired()) return false;
        runEvents();
        QThread::usleep(500);
    }
    const quint64 given = SerialQueue::given();
    counter.others = 0;
    counter.marked = false;
    QCoreApplication::postEvent(&counter, new QEvent(kMarker), Qt::LowEventPriority);
    while (!counter.marked) {
        if (deadline.hasExpired()) return false;
        runEvents();
    }
    // Work given to a held queue counts too: it is for this round to have none at all.
    return counter.others == 0 && SerialQueue::given() == given && threadsQuiet(held);
}
} // namespace

namespace Wait {
namespace {
QList<Held>& holdings() {
    static QList<Held> all;
    return all;
}
Held held() {
    Held sum;
    for (const Held& h : std::as_const(holdings())) {
        sum.queues += h.queues;
        sum.poolThreads += h.poolThreads;
    }
    return sum;
}
} // namespace

Holding::Holding(Held held) : m_held(std::move(held)) {
    holdings().append(m_held);
}

void Holding::end() {
    if (!m_on) return;
    m_on = false;
    for (qsizetype i = holdings().size() - 1; i >= 0; --i)
        if (holdings()[i].queues == m_held.queues && holdings()[i].poolThreads == m_held.poolThreads) {
            holdings().removeAt(i);
            break;
        }
}

::testing::AssertionResult idle(int ms) {
    const Held held = Wait::held();
    QDeadlineTimer deadline(ms);
    PostedCounter counter;
    // Two quiet rounds in a row: what a thread posted just before it went quiet in the first one
    // arrives ahead of the second marker.
    int quiet = 0;
    while (quiet < 2) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure()
                   << "not idle after " << ms << " ms: " << SerialQueue::unfinished()
                   << " queued jobs unfinished (" << SerialQueue::busy().join(", ").toStdString() << "), "
                   << QThreadPool::globalInstance()->activeThreadCount() << " pool threads busy";
        quiet = quietRound(counter, held, deadline) ? quiet + 1 : 0;
    }
    return ::testing::AssertionSuccess();
}

#ifdef RURODIDA_GUI_TESTS
namespace {
// Qt keeps the transitions under way on a thread in a list of its private API, out of reach even
// there; an explicit instantiation may name a private member, and so lends this one a reader.
using Jobs = QList<QAbstractAnimationJob*>;
Jobs& running(QQmlAnimationTimer& timer);
Jobs& starting(QQmlAnimationTimer& timer);
template <Jobs QQmlAnimationTimer::*Running, Jobs QQmlAnimationTimer::*Starting> struct JobReader {
    friend Jobs& running(QQmlAnimationTimer& timer) { return timer.*Running; }
    friend Jobs& starting(QQmlAnimationTimer& timer) { return timer.*Starting; }
};
template struct JobReader<&QQmlAnimationTimer::animations, &QQmlAnimationTimer::animationsToStart>;

// A transition or behaviour under way, or about to start, on the main thread, that ends by itself:
// one that repeats for ever (a busy indicator) never leaves the scene still.
bool animating() {
    QQmlAnimationTimer* timer = QQmlAnimationTimer::instance(false);
    if (!timer) return false;
    for (const Jobs* jobs : {&running(*timer), &starting(*timer)})
        for (const QAbstractAnimationJob* job : *jobs)
            if (job->loopCount() >= 0 && job->totalDuration() >= 0) return true;
    return false;
}
} // namespace

::testing::AssertionResult settle(QQuickWindow* window, int ms) {
    QDeadlineTimer deadline(ms);
    const auto left = [&] { return int(std::max<qint64>(deadline.remainingTime(), 1)); };
    for (;;) {
        if (deadline.hasExpired())
            return ::testing::AssertionFailure() << "the scene kept asking for more for " << ms << " ms";
        if (auto r = idle(left()); !r) return r;
        const Held held = Wait::held();
        if (!window || !window->isVisible() || !window->isExposed()) return ::testing::AssertionSuccess();
        if (!QTest::qWaitFor([] { return !animating(); }, left()))
            return ::testing::AssertionFailure() << "transitions still ran after " << ms << " ms";
        if (!QQuickTest::qWaitForPolish(window, left()))
            return ::testing::AssertionFailure() << "the scene was still not polished after " << ms << " ms";
        // The frame the scene asked for, if any: a scene with nothing changed draws nothing, and
        // one that keeps animating has asked for the next frame as soon as one is drawn.
        bool drawn = false;
        const auto c = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&] { drawn = true; });
        const auto rendered = [&] { return drawn || !QWindowPrivate::get(window)->updateRequestPending; };
        const bool done = QTest::qWaitFor(rendered, left());
        QObject::disconnect(c);
        if (!done)
            return ::testing::AssertionFailure()
                   << "the frame asked for was not drawn within " << ms << " ms";
        // Drawing can ask for more (an image that arrived, a size only known once drawn).
        if (!QQuickTest::qIsPolishScheduled(window) && SerialQueue::unfinishedBut(held.queues) == 0 &&
            QThreadPool::globalInstance()->activeThreadCount() <= held.poolThreads)
            return idle(left());
    }
}
#endif
} // namespace Wait
