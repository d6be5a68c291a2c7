// ridgeline: the game's executable. Until the window and the scenes land it runs a
// small headless demo scene for a few frames.
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"

int main() {
    engine::Engine eng;
    for (int i = 0; i < 60; ++i) eng.Frame(1.0 / 60.0);
    std::printf("ridgeline: ran %llu frames headless\n",
                static_cast<unsigned long long>(engine::Time::frameCount()));
    return 0;
}
