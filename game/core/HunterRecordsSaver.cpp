#include "game/core/HunterRecordsSaver.h"

#include "engine/util/Log.h"
#include "game/core/PersistableSO.h"

void HunterRecordsSaver::OnDestroy() {
    if (records) SaveIfChanged(*records);
}

void HunterRecordsSaver::SaveIfChanged(HunterRecords& records) {
    if (!records.unsaved()) return;
    PersistableSO* persister = PersistableSO::Instance.Get();
    if (!persister) {
        engine::Log::Error("HunterRecordsSaver: no persister, so the records of this level are "
                           "kept for this run only; put the persister in the first scene");
        return;
    }
    // A failed write has printed its line; the records stay unsaved for the next try.
    if (persister->WriteAsset(records)) records.MarkSaved();
}
