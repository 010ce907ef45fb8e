#include "Core/WiFi/WiFiSignalHistory.h"

WiFiSignalHistory& WiFiSignalHistory::shared() {
    static WiFiSignalHistory history;
    return history;
}

void WiFiSignalHistory::append(int rssi, int noise) {
    if (rssi == 0) return;
    m_samples.append({QDateTime::currentDateTime(), rssi, noise});
    if (m_samples.size() > kCapacity) m_samples.remove(0, m_samples.size() - kCapacity);
    emit samplesChanged();
}
