#include "app/UsageFormatter.h"

#include <algorithm>
#include <memory>

namespace ridgeline {

void UsageFormatter::Install(CLI::App& app) {
    auto formatter = std::make_shared<UsageFormatter>();
    std::size_t widest = 0;
    for (const CLI::Option* option : app.get_options()) {
        const std::string left =
            formatter->make_option_name(option, false) + formatter->make_option_opts(option);
        widest = std::max(widest, left.size());
    }
    // Two spaces of indent, the name, two spaces before the help line.
    formatter->column_width(widest + 4);
    app.formatter(formatter);
}

std::string UsageFormatter::make_help(const CLI::App* app, std::string name,
                                      CLI::AppFormatMode mode) const {
    // CLI11 closes with a blank line for its footer; we have no footer.
    std::string text = CLI::Formatter::make_help(app, std::move(name), mode);
    if (text.size() >= 2 && text.compare(text.size() - 2, 2, "\n\n") == 0) text.pop_back();
    return text;
}

std::string UsageFormatter::make_usage(const CLI::App* app, std::string name) const {
    (void)app;
    return "Usage: " + name + " [options]\n";
}

std::string UsageFormatter::make_option_opts(const CLI::Option* option) const {
    return option->get_type_size() == 0 ? "" : " " + option->get_type_name();
}

}  // namespace ridgeline
