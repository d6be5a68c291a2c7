#include "game/core/PersistableSO.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string_view>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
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

// The line of a file the load stopped at: it stays as it is for the whole run.
std::string Unread(const std::string& error) {
    return "PersistableSO: " + error +
           "; the file is kept as it is and not saved over this run (the game goes on with "
           "what it holds in memory): mend or remove it";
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
    CheckDataFolder();
    RemoveStaleTemporaries();
    (void)LoadData();  // the error has been printed; play on with what loaded
}

void PersistableSO::CheckDataFolder() {
    const engine::Platform& platform = engine::Engine::Current().platform();
    const std::string& problem = platform.DataFolderProblem();
    if (problem.empty()) return;
    (void)Report("PersistableSO: the data folder \"" + platform.DataFolder().string() +
                 "\" cannot hold progress: " + problem +
                 "; nothing will be saved. Give a writable folder with --data-dir");
}

std::size_t PersistableSO::RemoveStaleTemporaries() {
    const std::filesystem::path folder = DataFolder();
    const std::string prefix = persisterName + "_";
    // Only "<persisterName>_<i>.pso": other files of the folder are not ours to touch.
    const std::size_t removed =
        engine::AtomicFile::RemoveStaleTemporaries(folder, [&](std::string_view target) {
            constexpr std::string_view suffix = ".pso";
            if (target.size() <= prefix.size() + suffix.size() ||
                target.substr(0, prefix.size()) != prefix ||
                target.substr(target.size() - suffix.size()) != suffix)
                return false;
            const std::string_view index =
                target.substr(prefix.size(), target.size() - prefix.size() - suffix.size());
            return std::all_of(index.begin(), index.end(),
                               [](char c) { return c >= '0' && c <= '9'; });
        });
    if (removed > 0)
        engine::Log::Debug("PersistableSO: removed {} temporary file(s) of interrupted saves from "
                           "\"{}\"",
                           removed, folder.string());
    return removed;
}

engine::Result<void> PersistableSO::LoadData() {
    const std::filesystem::path folder = DataFolder();
    unread_.assign(objectsToPersist.size(), false);
    kept_.assign(objectsToPersist.size(), false);
    for (std::size_t i = 0; i < objectsToPersist.size(); ++i) {
        if (auto loaded = LoadAt(folder, i); !loaded) {
            // The failing file too: what it holds is unknown, not absent.
            for (std::size_t unread = i; unread < unread_.size(); ++unread) unread_[unread] = true;
            return loaded;
        }
    }
    // Again after the load: the file may have said false.
    if (AdmobBase::IsValidSDK()) return {};
    SetRemoveAds();
    return WriteData();
}

engine::Result<void> PersistableSO::LoadAt(const std::filesystem::path& folder, std::size_t i) {
    const std::filesystem::path path = ProgressFile::PathFor(folder, persisterName, i);
    std::error_code ec;
    const bool exists = std::filesystem::exists(path, ec);
    if (ec) return Report(Unread("cannot load \"" + path.string() + "\": " + ec.message()));
    if (!exists) return {};
    if (!objectsToPersist[i])
        return Report("PersistableSO: cannot load \"" + path.string() + "\": asset " +
                      std::to_string(i) + " of objectsToPersist is not set");
    auto json = ProgressFile::Read(path);
    if (!json) return Report(Unread(json.error()));
    if (auto applied = objectsToPersist[i]->OverwriteFromJson(json.value()); !applied)
        return Report(Unread("cannot load \"" + path.string() + "\": " + applied.error()));
    return {};
}

engine::Result<void> PersistableSO::WriteData() {
    const std::filesystem::path folder = DataFolder();
    for (std::size_t i = 0; i < objectsToPersist.size(); ++i)
        if (auto written = WriteAt(folder, i); !written) return written;
    return {};
}

engine::Result<void> PersistableSO::WriteAsset(const PersistentAsset& asset) {
    for (std::size_t i = 0; i < objectsToPersist.size(); ++i)
        if (objectsToPersist[i].get() == &asset) return WriteAt(DataFolder(), i);
    return Report("PersistableSO: cannot save an asset that is not in objectsToPersist; add it "
                  "to the persister's list");
}

engine::Result<void> PersistableSO::WriteAt(const std::filesystem::path& folder, std::size_t i) {
    const std::filesystem::path path = ProgressFile::PathFor(folder, persisterName, i);
    if (!objectsToPersist[i])
        return Report("PersistableSO: cannot save \"" + path.string() + "\": asset " +
                      std::to_string(i) + " of objectsToPersist is not set");
    std::error_code ec;
    // The asset holds its defaults (or what a partial load gave it), not what the file
    // holds; writing it would wipe what the player had. Only a file that is plainly
    // gone since is written.
    if (i < unread_.size() && unread_[i] && (std::filesystem::exists(path, ec) || ec)) {
        if (!kept_[i])
            engine::Log::Error("PersistableSO: \"{}\" was not read this run, so it is kept as "
                               "it is and this run's changes to it are not saved; mend or remove "
                               "the progress file named at start-up",
                               path.string());
        kept_[i] = true;
        return {};
    }
    // A desktop's default data folder does not exist before the first save.
    std::filesystem::create_directories(folder, ec);
    if (ec)
        return Report("PersistableSO: cannot create the data folder \"" + folder.string() +
                      "\": " + ec.message() + "; check --data-dir");
    if (auto written = ProgressFile::Write(path, objectsToPersist[i]->ToJson(), writeOptions);
        !written)
        return Report("PersistableSO: " + written.error());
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
