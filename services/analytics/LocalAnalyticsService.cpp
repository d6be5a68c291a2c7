#include "services/analytics/LocalAnalyticsService.h"

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/util/Log.h"

namespace services {

LocalAnalyticsService::LocalAnalyticsService(std::string service, std::string fileName)
    : service_(std::move(service)), fileName_(std::move(fileName)) {}

void LocalAnalyticsService::OpenJournal() {
    if (journal_) return;
    const auto folder = engine::Engine::Current().platform().DataFolder() / kFolder;
    journal_ = std::make_unique<AnalyticsJournal>(service_, folder / fileName_);
    // A data folder that takes no files was said at start-up; three journals saying
    // it again would only bury that line.
    if (!engine::Engine::Current().platform().DataFolderProblem().empty())
        journal_->writer().SetFailuresQuiet(true);
}

void LocalAnalyticsService::Record(std::string_view kind, std::string_view name,
                                   std::span<const AnalyticsParameter> parameters) {
    if (!journal_) {
        engine::Log::Debug("{} analytics: '{}' before the service woke up; dropped", service_,
                           name);
        return;
    }
    journal_->Append(kind, name, parameters);
}

}  // namespace services
