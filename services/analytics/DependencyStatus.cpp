/*
 * Maps each start-up check outcome to its text and back through one shared table, so both
 * directions agree.
 */
#include "services/analytics/DependencyStatus.h"

#include <array>
#include <utility>

namespace services {
namespace {

// A status added to the enum needs a row here and a larger array size; without the row Name
// reports it as "other" and Parse cannot return it.
constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kNames{{
    {DependencyStatus::Available, "available"},
    {DependencyStatus::Disabled, "disabled"},
    {DependencyStatus::Invalid, "invalid"},
    {DependencyStatus::MissingDependency, "missing_dependency"},
    {DependencyStatus::PermissionDenied, "permission_denied"},
    {DependencyStatus::UpdateRequired, "update_required"},
    {DependencyStatus::Updating, "updating"},
    {DependencyStatus::Other, "other"},
}};

}  // namespace

std::string_view DependencyStatusNames::Name(DependencyStatus status) {
    for (const auto& [value, name] : kNames)
        if (value == status) return name;
    return "other";
}

// Matches the whole text, case included: "updating" is found, "Updating" gives nullopt.
std::optional<DependencyStatus> DependencyStatusNames::Parse(std::string_view name) {
    for (const auto& [value, text] : kNames)
        if (text == name) return value;
    return std::nullopt;
}

}  // namespace services
