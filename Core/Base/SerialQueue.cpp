#include "Core/Base/SerialQueue.h"

#include <QCoreApplication>
#include <QThread>

SerialQueue::SerialQueue(const QString& label) : m_label(label) {
    m_thread = new QThread;
    m_thread->setObjectName(label);
    m_context = new QObject;
    m_context->moveToThread(m_thread);
    QObject::connect(m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread->start();
}

SerialQueue::~SerialQueue() {
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

void SerialQueue::async(std::function<void()> work) {
    QMetaObject::invokeMethod(m_context, std::move(work), Qt::QueuedConnection);
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(m_context, work, Qt::BlockingQueuedConnection);
}

bool SerialQueue::isCurrent() const {
    return QThread::currentThread() == m_thread;
}

void SerialQueue::onMain(std::function<void()> work) {
    QCoreApplication* app = QCoreApplication::instance();
    if (!app) {
        work();
        return;
    }
    QMetaObject::invokeMethod(app, std::move(work), Qt::QueuedConnection);
}
