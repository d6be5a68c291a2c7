// The engine's logging, on spdlog. Three channels:
//   engine  - what the runtime itself has to say (Info, Warn)
//   debug   - the game's "debug log lines" (Debug)
//   error   - errors of the runtime and of the game (Error)
// Each channel has its own level. A call whose level is off returns before
// anything is formatted, so it costs a branch and no allocation; that keeps
// debug lines in hot paths affordable in release builds.
#pragma once

#include <spdlog/logger.h>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
class LogCaptureHub;
}

class Log {
public:
    enum class Channel { Engine, Debug, Error };
    enum class Level { Trace, Debug, Info, Warn, Error, Critical, Off };

    struct Line {
        Channel channel;
        Level level;
        std::string text;  // the formatted message, without time stamp or channel
    };

    // Records every line written to any channel while it is alive, so a test
    // can assert that a message was logged. Lines still reach the console.
    // Captures may nest; each sees the lines written during its own life.
    class Capture {
    public:
        Capture();
        ~Capture();
        Capture(const Capture&) = delete;
        Capture& operator=(const Capture&) = delete;

        std::vector<Line> Lines() const;
        std::vector<Line> Lines(Channel channel) const;
        // Counts lines whose text contains `fragment`.
        std::size_t Count(std::string_view fragment) const;
        bool Contains(std::string_view fragment) const { return Count(fragment) > 0; }
        std::size_t Size() const;
        void Clear();

    private:
        friend class detail::LogCaptureHub;
        std::vector<Line> lines_;  // guarded by the capture hub's mutex
    };

    template <class... Args>
    static void Info(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Write(Channel::Engine, Level::Info, fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Warn(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Write(Channel::Engine, Level::Warn, fmt, std::forward<Args>(args)...);
    }
    template <class... Args>
    static void Error(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Write(Channel::Error, Level::Error, fmt, std::forward<Args>(args)...);
    }
    // The game's debug log lines.
    template <class... Args>
    static void Debug(spdlog::format_string_t<Args...> fmt, Args&&... args) {
        Write(Channel::Debug, Level::Debug, fmt, std::forward<Args>(args)...);
    }

    template <class... Args>
    static void Write(Channel channel, Level level, spdlog::format_string_t<Args...> fmt,
                      Args&&... args) {
        spdlog::logger& logger = Logger(channel);
        const auto spdLevel = ToSpdlog(level);
        if (!logger.should_log(spdLevel)) return;
        logger.log(spdLevel, fmt, std::forward<Args>(args)...);
    }

    static bool Enabled(Channel channel, Level level) {
        return Logger(channel).should_log(ToSpdlog(level));
    }

    // Lines below `level` are dropped. Defaults: engine Info, debug Debug, error Error.
    static void SetLevel(Channel channel, Level level);
    // Same level for all three channels (e.g. from --log-level).
    static void SetLevel(Level level);
    static Level GetLevel(Channel channel);

    // "trace", "debug", "info", "warn"/"warning", "error", "critical", "off".
    static std::optional<Level> ParseLevel(std::string_view name);
    static std::string_view ChannelName(Channel channel);

    // The underlying logger, for code that needs spdlog directly (sinks, flush).
    static spdlog::logger& Logger(Channel channel);

private:
    static spdlog::level::level_enum ToSpdlog(Level level) {
        return static_cast<spdlog::level::level_enum>(static_cast<int>(level));
    }
};

}  // namespace engine
