#include "engine/util/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <array>
#include <memory>
#include <mutex>

namespace engine {

static_assert(static_cast<int>(Log::Level::Trace) == spdlog::level::trace);
static_assert(static_cast<int>(Log::Level::Debug) == spdlog::level::debug);
static_assert(static_cast<int>(Log::Level::Info) == spdlog::level::info);
static_assert(static_cast<int>(Log::Level::Warn) == spdlog::level::warn);
static_assert(static_cast<int>(Log::Level::Error) == spdlog::level::err);
static_assert(static_cast<int>(Log::Level::Critical) == spdlog::level::critical);
static_assert(static_cast<int>(Log::Level::Off) == spdlog::level::off);

namespace detail {

// Always attached to every channel; hands lines to whatever captures are
// alive. With none alive it only takes a lock, and only for lines that passed
// the level check anyway.
class LogCaptureHub final : public spdlog::sinks::base_sink<std::mutex> {
public:
    std::vector<Log::Capture*> captures;  // guarded by mutex_

    std::mutex& Mutex() { return mutex_; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (captures.empty()) return;
        Log::Line line{ChannelFromName(msg.logger_name),
                       static_cast<Log::Level>(static_cast<int>(msg.level)),
                       std::string(msg.payload.data(), msg.payload.size())};
        for (Log::Capture* capture : captures) capture->lines_.push_back(line);
    }
    void flush_() override {}

private:
    static Log::Channel ChannelFromName(spdlog::string_view_t name) {
        const std::string_view n(name.data(), name.size());
        if (n == "debug") return Log::Channel::Debug;
        if (n == "error") return Log::Channel::Error;
        return Log::Channel::Engine;
    }
};

}  // namespace detail

namespace {

struct Channels {
    std::shared_ptr<detail::LogCaptureHub> hub = std::make_shared<detail::LogCaptureHub>();
    std::array<std::shared_ptr<spdlog::logger>, 3> loggers;

    Channels() {
        // Not registered with spdlog's registry: nobody else can grab or
        // replace our loggers by name.
        // The debug and error channels write one level each, named like the
        // channel, so their lines carry the tag once ("[error] ...", never
        // "[error] [error] ..."); the engine channel writes several and names both.
        // A pattern belongs to a sink, so each channel has a console sink of its
        // own (the console sinks of one stream still share one lock). Every channel
        // writes to standard error: standard output carries only what a program was
        // asked for (a report, a tool's answer), so it stays machine-readable.
        using Err = spdlog::sinks::stderr_color_sink_mt;
        loggers[0] = Make("engine", std::make_shared<Err>(), spdlog::level::info,
                          "[%H:%M:%S.%e] [%n] [%^%l%$] %v");
        loggers[1] = Make("debug", std::make_shared<Err>(), spdlog::level::debug,
                          "[%H:%M:%S.%e] [%^%n%$] %v");
        loggers[2] =
            Make("error", std::make_shared<Err>(), spdlog::level::err, "[%H:%M:%S.%e] [%^%n%$] %v");
        loggers[2]->flush_on(spdlog::level::err);
    }

    std::shared_ptr<spdlog::logger> Make(const char* name, spdlog::sink_ptr console,
                                         spdlog::level::level_enum level, const char* pattern) {
        console->set_pattern(pattern);
        auto logger = std::make_shared<spdlog::logger>(
            name, spdlog::sinks_init_list{std::move(console), hub});
        logger->set_level(level);
        return logger;
    }
};

Channels& TheChannels() {
    static Channels channels;
    return channels;
}

}  // namespace

spdlog::logger& Log::Logger(Channel channel) {
    return *TheChannels().loggers[static_cast<std::size_t>(channel)];
}

void Log::SetLevel(Channel channel, Level level) {
    Logger(channel).set_level(ToSpdlog(level));
}

void Log::SetLevel(Level level) {
    for (Channel c : {Channel::Engine, Channel::Debug, Channel::Error}) SetLevel(c, level);
}

Log::Level Log::GetLevel(Channel channel) {
    return static_cast<Level>(static_cast<int>(Logger(channel).level()));
}

std::optional<Log::Level> Log::ParseLevel(std::string_view name) {
    if (name == "trace") return Level::Trace;
    if (name == "debug") return Level::Debug;
    if (name == "info") return Level::Info;
    if (name == "warn" || name == "warning") return Level::Warn;
    if (name == "error") return Level::Error;
    if (name == "critical") return Level::Critical;
    if (name == "off") return Level::Off;
    return std::nullopt;
}

std::string_view Log::ChannelName(Channel channel) {
    switch (channel) {
        case Channel::Engine:
            return "engine";
        case Channel::Debug:
            return "debug";
        case Channel::Error:
            return "error";
    }
    return "engine";
}

Log::Capture::Capture() {
    detail::LogCaptureHub& hub = *TheChannels().hub;
    std::lock_guard lock(hub.Mutex());
    hub.captures.push_back(this);
}

Log::Capture::~Capture() {
    detail::LogCaptureHub& hub = *TheChannels().hub;
    std::lock_guard lock(hub.Mutex());
    auto& list = hub.captures;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

std::vector<Log::Line> Log::Capture::Lines() const {
    std::lock_guard lock(TheChannels().hub->Mutex());
    return lines_;
}

std::vector<Log::Line> Log::Capture::Lines(Channel channel) const {
    std::lock_guard lock(TheChannels().hub->Mutex());
    std::vector<Line> result;
    for (const Line& line : lines_)
        if (line.channel == channel) result.push_back(line);
    return result;
}

std::size_t Log::Capture::Count(std::string_view fragment) const {
    std::lock_guard lock(TheChannels().hub->Mutex());
    return static_cast<std::size_t>(
        std::count_if(lines_.begin(), lines_.end(), [&](const Line& line) {
            return line.text.find(fragment) != std::string::npos;
        }));
}

std::size_t Log::Capture::Size() const {
    std::lock_guard lock(TheChannels().hub->Mutex());
    return lines_.size();
}

void Log::Capture::Clear() {
    std::lock_guard lock(TheChannels().hub->Mutex());
    lines_.clear();
}

}  // namespace engine
