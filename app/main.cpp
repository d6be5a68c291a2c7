// ridgeline: the game's executable. Parses the command line and runs the game.
#include <cstdio>

#include "app/AppOptionsParser.h"
#include "app/GameApp.h"

int main(int argc, char** argv) {
    auto startup = ridgeline::StartupTimer::AtMain();
    std::string usage;
    auto options = ridgeline::ParseAppOptions(argc, argv, usage);
    if (!options) {
        std::fprintf(stderr, "ridgeline: %s\n%s", options.error().c_str(), usage.c_str());
        return 2;
    }
    if (options->help) {
        std::printf("%s", usage.c_str());
        return 0;
    }
    return ridgeline::GameApp(std::move(*options), std::move(startup)).Run();
}
