#pragma once
// The location permission that other systems make a condition for seeing network names.
// Nothing on Linux withholds them, so it answers "authorised always" unless told otherwise.
#include <functional>

namespace Platform {
class LocationManager {
public:
    static constexpr int kNotDetermined = 0, kRestricted = 1, kDenied = 2, kAuthorizedAlways = 3,
                         kAuthorizedWhenInUse = 4;
    explicit LocationManager(std::function<int()> status = {}) : m_status(std::move(status)) {}
    int authorizationStatus() const { return m_status ? m_status() : kAuthorizedAlways; }
    // There is nobody to ask here; the status already allows everything.
    void requestWhenInUseAuthorization() {}

private:
    std::function<int()> m_status;
};
} // namespace Platform
