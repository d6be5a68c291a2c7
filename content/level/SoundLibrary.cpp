#include "content/level/SoundLibrary.h"

namespace content {

const GameSounds& SoundLibrary::Get() {
    static const GameSounds sounds;
    return sounds;
}

}  // namespace content
