#pragma once
// Quit and Force Quit from the Processes inspectors: the question asked first, the signal sent
// after a yes, and the text told when the process or app could not be quit.
#include "Core/Processes/ProcessMonitor.h"

#include <QVariantMap>
#include <optional>

class ProcessQuitFlow {
public:
    struct Request {
        bool group = false;
        bool force = false;
        ProcessRow row;
        AppGroup app;
    };
    struct Outcome {
        bool done = false;
        QString message; // what to tell when it was not done
    };

    explicit ProcessQuitFlow(ProcessMonitor::Signaller signaller) : m_signaller(std::move(signaller)) {}

    // Asks about the selected process, else the selected app; false when neither is selected.
    bool ask(bool force, const std::optional<ProcessRow>& row, const std::optional<AppGroup>& group);
    // The question's texts; empty while none is asked.
    QVariantMap confirmation() const;
    // Ends the question, handing back what it asked about (nothing when none was asked).
    std::optional<Request> take();
    Outcome send(const Request& request) const;

private:
    ProcessMonitor::Signaller m_signaller;
    std::optional<Request> m_pending;
};
