#pragma once
// The inspector beside the Processes lists: the selected process's details loader and CPU series,
// and the texts of the process and app panels built from them.
#include "Core/Base/History.h"
#include "Core/Processes/ProcessDetailLoader.h"
#include "Core/Processes/ProcessTypes.h"

#include <QVariantList>
#include <QVariantMap>
#include <memory>
#include <optional>

class ProcessInspectorPanel {
public:
    explicit ProcessInspectorPanel(const ProcessDetailLoader::Options& loader);
    ~ProcessInspectorPanel();

    ProcessDetailLoader& loader() { return *m_loader; }
    const ProcessDetailLoader& loader() const { return *m_loader; }
    const History& cpuHistory() const { return m_cpuHistory; }
    QVariantList cpuHistoryValues() const;
    const QVariantMap& processPanel() const { return m_processPanel; }
    const QVariantMap& groupPanel() const { return m_groupPanel; }

    // Another process is selected, or none: its series starts afresh and its details are read.
    void processSelected(const std::optional<ProcessRow>& row);
    // A new sample of the selected process.
    void sampled(const ProcessRow& row);
    // Builds the panels for the selection; true when they read differently from the last ones.
    bool update(const std::optional<ProcessRow>& row, const std::optional<AppGroup>& group,
                bool energyInWatts, const QString& loginName);

    // Where the file manager is to show the selection: empty when there is no such place.
    static QString revealPath(const std::optional<ProcessRow>& row, const std::optional<AppGroup>& group);
    QString copyText(const ProcessRow& row) const;

private:
    std::unique_ptr<ProcessDetailLoader> m_loader;
    History m_cpuHistory{90};
    bool m_historyGrew = false; // the CPU history changed since the panels were announced
    QVariantMap m_processPanel, m_groupPanel;
};
