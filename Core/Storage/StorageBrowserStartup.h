#pragma once
// The browser's start-up keys: open a folder or a search, sort, switch chips on, select, then
// preview, open or trash, and the back-and-forward check that reports on standard output. They
// drive the engine only through its public calls.
#include "Core/Storage/BrowserRecords.h"

#include <QObject>
#include <optional>

class StorageBrowser;

class StorageBrowserStartup : public QObject {
    Q_OBJECT
public:
    // Reads the keys and applies them to the browser; true when any was given, the selection and
    // the action then following once the first load is in.
    static bool apply(StorageBrowser& browser);
    // A search as the keys write it: "ext=txt", "cat=Documents", "month=2024-05", "age=N",
    // "access=N", "size=N" or "forgotten".
    static std::optional<StorageFilterSpec> parseSpec(const QString& text);

private:
    // One per browser, so a later call replaces what an earlier one left waiting.
    explicit StorageBrowserStartup(StorageBrowser& browser);
    static StorageBrowserStartup& of(StorageBrowser& browser);
    bool applyKeys();
    void runDelayedWork();

    StorageBrowser& m_browser;
    std::optional<int> m_select;
    std::optional<QString> m_action;
};
