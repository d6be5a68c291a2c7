// PersistableSO: the persister. Fills the progress assets from their files on its
// first frame and writes them back on WriteData; one copy lives for the whole run.
#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Result.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/serialization/AtomicFile.h"
#include "game/core/GameData.h"
#include "game/core/PersistentAsset.h"

class PersistableSO : public engine::Component {
public:
    // The live persister; the first one created wins.
    static inline engine::Ref<PersistableSO> Instance;

    // The name the game's own persister uses; its record is "ridgeline_0.pso".
    static constexpr const char* kGamePersisterName = "ridgeline";

    // --- Set by the scene builder ---
    std::string persisterName;  // file prefix: "<persisterName>_<i>.pso" in the data folder
    // Position i is stored in file i, so reordering the list orphans saved progress.
    std::vector<std::shared_ptr<PersistentAsset>> objectsToPersist;
    // Must also be in objectsToPersist, or level unlocks are never saved.
    std::shared_ptr<GameData> levelStatus;
    // How files are replaced. Tests play a crash between write and rename here.
    engine::AtomicWriteOptions writeOptions;

    void Awake() override;
    void Start() override;

    // Saves every asset, in list order, each to its own file. Stops at the first
    // failure: that error is printed as one line on standard output and returned;
    // later assets are not written in this call. The failing file keeps its old
    // content. A later call tries every file again. A file that the first-frame load
    // could not read, or never reached, is kept as it is for the whole run, with one
    // line at the first save that passes it.
    engine::Result<void> WriteData();
    // Saves one asset of the list to its file and leaves the other files alone (the
    // hunter's records after a level that unlocked nothing). An asset that is not in
    // the list is an error.
    engine::Result<void> WriteAsset(const PersistentAsset& asset);

    // The first-frame load (the engine runs it; nothing reloads later). Stops at the
    // first file that cannot be read, with the same one-line error as WriteData; the
    // files after it are not read and the ads-off save is skipped for this run.
    engine::Result<void> LoadData();

    // Start-up checks of the data folder, run on the first frame before the load:
    // one line when it cannot hold progress (so the player hears of it before a
    // save fails), and the temporary files of interrupted saves removed.
    void CheckDataFolder();
    // Returns how many were removed.
    std::size_t RemoveStaleTemporaries();

private:
    engine::Result<void> LoadAt(const std::filesystem::path& folder, std::size_t i);
    engine::Result<void> WriteAt(const std::filesystem::path& folder, std::size_t i);
    void SetRemoveAds();

    // Files the first-frame load stopped at or before. Saving over them would replace
    // what they hold with the asset's defaults, so they are kept until the next run
    // reads them.
    std::vector<bool> unread_;
    // Unread files a save has passed over already: said once per run, not per save.
    std::vector<bool> kept_;
};
