#pragma once
// Runs work that may wait (for a program to end, for a password) on a thread of its own and
// hands its result to `done` on the main thread, unless `owner` is gone by then.
#include "Core/Base/SerialQueue.h"

#include <QPointer>
#include <QThread>
#include <functional>

template <class R> void runOffThread(QObject* owner, std::function<R()> work, std::function<void(R)> done) {
    QPointer<QObject> self(owner);
    QThread* t = QThread::create([work = std::move(work), done = std::move(done), self] {
        R result = work();
        SerialQueue::onMain([done, result, self] {
            if (self) done(result);
        });
    });
    QObject::connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();
}
