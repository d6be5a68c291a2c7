#include "game/core/PersistableSO.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/util/Log.h"
#include "game/ads/AdmobBase.h"
#include "game/core/ProgressFile.h"

namespace {

// Failures go to standard output as a single line (where a phone's app output
// ends up) and are handed back unchanged.
engine::Error Report(std::string text) {
    std::replace(text.begin(), text.end(), '\n', ' ');
    std::printf("%s\n", text.c_str());
    std::fflush(stdout);
    return engine::Error(std::move(text));
}

std::filesystem::path DataFolder() {
    return engine::Engine::Current().platform().DataFolder();
}

}  // namespace

void PersistableSO::Awake() {
    if (!Instance) {
        Instance = this;
        engine::DontDestroyOnLoad(gameObject());
    } else {
        engine::Destroy(*this);
    }
    // Also for a copy that removes itself: the flag belongs to the shared asset.
    if (!AdmobBase::IsValidSDK()) SetRemoveAds();
}

void PersistableSO::Start() {
    if (Instance != this) return;  // a removed copy neither loads nor saves
    (void)LoadData();              // the error has been printed; play on with what loaded
}

engine::Result<void> PersistableSO::LoadData() {
    const std::filesystem::path folder = DataFolder();
    for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
        const std::filesystem::path path = ProgressFile::PathFor(folder, persisterName, i);
        std::error_code ec;
        const bool exists = std::filesystem::exists(path, ec);
        if (ec)
            return Report("PersistableSO: cannot load \"" + path.string() + "\": " + ec.message());
        if (!exists) continue;
        if (!objectsToPersist[i])
            return Report("PersistableSO: cannot load \"" + path.string() + "\": asset " +
                          std::to_string(i) + " of objectsToPersist is not set");
        auto json = ProgressFile::Read(path);
        if (!json) return Report("PersistableSO: " + json.error());
        if (auto applied = objectsToPersist[i]->OverwriteFromJson(json.value()); !applied)
            return Report("PersistableSO: cannot load \"" + path.string() +
                          "\": " + applied.error());
    }
    // Again after the load: the file may have said false.
    if (AdmobBase::IsValidSDK()) return {};
    SetRemoveAds();
    return WriteData();
}

engine::Result<void> PersistableSO::WriteData() {
    const std::filesystem::path folder = DataFolder();
    // A desktop's default data folder does not exist before the first save.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Report("PersistableSO: cannot create the data folder \"" + folder.string() +
                      "\": " + ec.message() + "; check --data-dir");
    for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
        const std::filesystem::path path = ProgressFile::PathFor(folder, persisterName, i);
        if (!objectsToPersist[i])
            return Report("PersistableSO: cannot save \"" + path.string() + "\": asset " +
                          std::to_string(i) + " of objectsToPersist is not set");
        if (auto written = ProgressFile::Write(path, objectsToPersist[i]->ToJson(), writeOptions);
            !written)
            return Report("PersistableSO: " + written.error());
    }
    return {};
}

void PersistableSO::SetRemoveAds() {
    if (!levelStatus) {
        engine::Log::Error("PersistableSO '{}': levelStatus is not set; give it the GameData asset",
                           gameObject().name());
        return;
    }
    levelStatus->RemoveAds = true;
}
