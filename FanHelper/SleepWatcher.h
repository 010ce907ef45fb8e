#pragma once
// Gives the fans back before the system sleeps: the login manager announces the sleep, and the
// delay lock the helper holds is let go only once the fans are released.
#include <QObject>
#include <functional>

class SleepWatcher : public QObject {
    Q_OBJECT
public:
    struct Options {
        // Runs when the system is about to sleep, while the delay lock still holds it back.
        std::function<void()> beforeSleep;
        // A descriptor whose closing lets the sleep go on, or -1.
        std::function<int()> takeInhibitor = &SleepWatcher::takeLogindInhibitor;
    };
    explicit SleepWatcher(Options options, QObject* parent = nullptr);
    ~SleepWatcher() override;

    // Listens to the login manager on the system bus and takes the first delay lock. False
    // when there is no login manager; the helper then runs on without sleep notifications.
    bool listen();
    bool holdsInhibitor() const { return m_inhibitFd >= 0; }

    // The login manager's delay lock for sleep, or -1.
    static int takeLogindInhibitor();

public slots:
    void prepareForSleep(bool starting);

private:
    Options m_options;
    int m_inhibitFd = -1;
};
