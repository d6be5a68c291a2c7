// SdlLoader: SDL2 is opened when a run first calls it (a window, a game pad, the
// machine's facts), not by the loader at every start: a headless run never maps it
// and the forty libraries it links (X11, Wayland, PulseAudio, ...), which cost each
// start about 5 ms of symbol lookups and 5 MB. The engine calls SDL's functions as
// declared in its headers; SdlLoader.cpp defines the ones it uses, each forwarding
// to the opened library, so the program does not link libSDL2.
#pragma once

namespace engine {

class SdlLoader {
public:
    // Opens the library if nobody did yet; false (and Failure() says why) when it
    // cannot be opened, in which case every forwarded call fails as SDL's own would.
    static bool Available();
    // Why it could not be opened; empty when it was.
    static const char* Failure();
};

}  // namespace engine
