// SvgChart: a small bar or line chart written as SVG text, for the balance table and the
// operator's report page. Self-contained: no scripts, fonts or outside resources.
#pragma once

#include <limits>
#include <string>
#include <vector>

namespace tool {

// A figure that has no value (hits per kill with no kill): charts leave a gap for it.
inline constexpr double kNoValue = std::numeric_limits<double>::quiet_NaN();

struct SvgChart {
    enum class Kind { Bars, Lines };
    struct Series {
        std::string name;
        std::vector<double> values;  // one per category; NaN leaves a gap
    };

    Kind kind = Kind::Bars;
    std::string title;
    std::string yLabel;                   // e.g. "share of games", "seconds"
    std::vector<std::string> categories;  // along the x axis
    std::vector<Series> series;
    double yMax = 0.0;     // 0: the largest value, rounded up to a tidy number
    bool percent = false;  // values are shares (0-1) shown as percentages
    int width = 640;
    int height = 320;

    // The whole <svg> element. It carries class "chart" and, on every drawn mark,
    // class "mark", so a page can tell a chart that drew from an empty one.
    std::string Render() const;
};

// Text made safe to put between XML tags or inside an attribute.
std::string XmlEscaped(const std::string& text);

}  // namespace tool
