// DependencyStatus: the outcome of the event analytics service's start-up check of the
// pieces it needs on the device.
#pragma once

#include <optional>
#include <string_view>

namespace services {

enum class DependencyStatus {
    Available,
    Disabled,           // the needed component is switched off on the device
    Invalid,            // it is installed but broken
    MissingDependency,  // it is not installed
    PermissionDenied,
    UpdateRequired,
    Updating,
    Other,  // unavailable for any other reason
};

class DependencyStatusNames {
public:
    // "available", "disabled", "invalid", "missing_dependency", "permission_denied",
    // "update_required", "updating", "other".
    static std::string_view Name(DependencyStatus status);
    static std::optional<DependencyStatus> Parse(std::string_view name);
};

}  // namespace services
