// PersistentAsset: the base of the data assets the persister stores, so one ordered
// list can hold any of them and each keeps its own field list.
#pragma once

#include <string>
#include <string_view>

#include "engine/base/Result.h"

class PersistentAsset {
public:
    virtual ~PersistentAsset() = default;

    // The asset's object JSON: public fields in declaration order, no whitespace.
    virtual std::string ToJson() const = 0;
    // Fields named in the text take the stored values, the others keep theirs. On an
    // error the asset is left as it was; the error is one line.
    virtual engine::Result<void> OverwriteFromJson(std::string_view json) = 0;

protected:
    PersistentAsset() = default;
    PersistentAsset(const PersistentAsset&) = default;
    PersistentAsset& operator=(const PersistentAsset&) = default;
};
