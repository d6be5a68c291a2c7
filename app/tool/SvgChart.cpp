/*
 * Draws one chart by appending SVG text to a single string, in which later shapes are painted over
 * earlier ones. Render first settles the value at the top of the y axis, then maps values and
 * categories to pixels, and writes the background, the grid, the series with their legend, and the
 * axis lines last. Titles, labels and names pass through XmlEscaped on the way in, and values that
 * are not finite are skipped.
 */
#include "app/tool/SvgChart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace tool {
namespace {

// Colour-blind friendly, one per series, repeated past the sixth.
constexpr const char* kColours[] = {"#d55e00", "#0072b2", "#009e73",
                                    "#cc79a7", "#e69f00", "#56b4e9"};
// Margins in pixels. The left one holds the tick labels and the turned y label, the bottom one the
// category names with the legend below them. A chart must be wider than 80 and higher than 100 to
// leave room for a plot.
constexpr int kLeft = 64, kRight = 16, kTop = 36, kBottom = 64;

std::string Num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// 1, 2 or 5 times a power of ten, at or above `v`: axis ends a reader can count on.
double TidyCeiling(double v) {
    // Negated so that NaN ends here too, along with zero and negatives; log10 needs a positive
    // number.
    if (!(v > 0.0)) return 1.0;
    const double p = std::pow(10.0, std::floor(std::log10(v)));
    // For 37, p is 10 and the steps 10 and 20 are too small, so the axis ends at 50; for 0.3, p is
    // 0.1 and it ends at 0.5.
    for (double m : {1.0, 2.0, 5.0, 10.0})
        if (m * p >= v) return m * p;
    return 10.0 * p;
}

std::string Tick(double v, bool percent) {
    char buf[32];
    if (percent)
        std::snprintf(buf, sizeof buf, "%.0f%%", v * 100.0);
    else if (std::abs(v) >= 100.0 || v == std::floor(v))
        std::snprintf(buf, sizeof buf, "%.0f", v);
    else
        std::snprintf(buf, sizeof buf, "%.2g", v);
    return buf;
}

}  // namespace

std::string XmlEscaped(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            // The cast matters where char is signed: the bytes of UTF-8 letters would be negative
            // there, fall below 0x20 and be dropped.
            default:
                // Control characters are not allowed in XML 1.0 text at all.
                if (static_cast<unsigned char>(c) < 0x20 && c != '\n' && c != '\t') continue;
                out += c;
        }
    }
    return out;
}

std::string SvgChart::Render() const {
    const int plotW = width - kLeft - kRight;
    const int plotH = height - kTop - kBottom;
    double top = yMax;
    // A yMax above zero is used as it is. Otherwise shares get the full 0 to 100% axis whatever
    // their size, and other values their tidied maximum, which is 1 when there is nothing to plot,
    // so y never divides by zero.
    if (!(top > 0.0)) {
        for (const Series& s : series)
            for (double v : s.values)
                if (std::isfinite(v)) top = std::max(top, v);
        top = percent ? 1.0 : TidyCeiling(top);
    }
    // SVG's y grows downwards. At the default height plotH is 220, and half of top lands at 36 +
    // 220 - 110 = 146. The clamp holds values beyond the axis at its edge.
    const auto y = [&](double v) { return kTop + plotH - plotH * std::clamp(v / top, 0.0, 1.0); };
    const std::size_t n = std::max<std::size_t>(categories.size(), 1);
    const double slot = static_cast<double>(plotW) / static_cast<double>(n);

    std::string s;
    s += "<svg xmlns=\"http://www.w3.org/2000/svg\" class=\"chart\" width=\"" +
         std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"0 0 " +
         std::to_string(width) + " " + std::to_string(height) +
         "\" font-family=\"sans-serif\" font-size=\"11\">\n";
    s += "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
    s += "<text x=\"" + std::to_string(width / 2) +
         "\" y=\"18\" text-anchor=\"middle\" font-size=\"14\" font-weight=\"bold\">" +
         XmlEscaped(title) + "</text>\n";
    // Grid and y axis: five steps.
    for (int i = 0; i <= 5; ++i) {
        const double v = top * i / 5.0;
        const std::string yy = Num(y(v));
        s += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + plotW) +
             "\" y1=\"" + yy + "\" y2=\"" + yy + "\" stroke=\"#dddddd\"/>\n";
        s += "<text x=\"" + std::to_string(kLeft - 6) + "\" y=\"" + Num(y(v) + 4) +
             "\" text-anchor=\"end\">" + Tick(v, percent) + "</text>\n";
    }
    s += "<text transform=\"translate(14," + std::to_string(kTop + plotH / 2) +
         ") rotate(-90)\" text-anchor=\"middle\">" + XmlEscaped(yLabel) + "</text>\n";
    for (std::size_t c = 0; c < categories.size(); ++c)
        s += "<text x=\"" + Num(kLeft + slot * (c + 0.5)) + "\" y=\"" +
             std::to_string(kTop + plotH + 16) + "\" text-anchor=\"middle\">" +
             XmlEscaped(categories[c]) + "</text>\n";

    const std::size_t k = std::max<std::size_t>(series.size(), 1);
    for (std::size_t i = 0; i < series.size(); ++i) {
        const Series& ser = series[i];
        const char* colour = kColours[i % std::size(kColours)];
        if (kind == Kind::Bars) {
            // The bars of a category share the middle 80% of its slot. With a slot of 140 and two
            // series each gets 56, so the second bar of the first slot starts at 64 + 14 + 56 =
            // 134.
            const double barW = slot * 0.8 / static_cast<double>(k);
            for (std::size_t c = 0; c < ser.values.size() && c < n; ++c) {
                const double v = ser.values[c];
                if (!std::isfinite(v)) continue;
                const double x = kLeft + slot * c + slot * 0.1 + barW * i;
                const double h = kTop + plotH - y(v);
                // The minimum height of 1 keeps a zero value visible, with its tooltip, so it can
                // be told from a gap.
                s += "<rect class=\"mark\" x=\"" + Num(x) + "\" y=\"" + Num(y(v)) + "\" width=\"" +
                     Num(std::max(barW - 1.0, 1.0)) + "\" height=\"" + Num(std::max(h, 1.0)) +
                     "\" fill=\"" + colour + "\"><title>" + XmlEscaped(ser.name) + ": " +
                     Tick(v, percent) + "</title></rect>\n";
            }
        } else {
            std::string points;
            for (std::size_t c = 0; c < ser.values.size() && c < n; ++c) {
                const double v = ser.values[c];
                if (!std::isfinite(v)) continue;
                const std::string px = Num(kLeft + slot * (c + 0.5)), py = Num(y(v));
                points += px + "," + py + " ";
                s += "<circle class=\"mark\" cx=\"" + px + "\" cy=\"" + py +
                     "\" r=\"3.5\" fill=\"" + colour + "\"><title>" + XmlEscaped(ser.name) + ": " +
                     Tick(v, percent) + "</title></circle>\n";
            }
            // A polyline without points would still carry class "mark" and make an empty chart
            // pass for a drawn one.
            if (!points.empty())
                s += "<polyline class=\"mark\" points=\"" + points + "\" fill=\"none\" stroke=\"" +
                     colour + "\" stroke-width=\"2\"/>\n";
        }
        // Legend along the bottom.
        const double lx = kLeft + static_cast<double>(i) * plotW / static_cast<double>(k);
        const int ly = height - 18;
        s += "<rect x=\"" + Num(lx) + "\" y=\"" + std::to_string(ly - 9) +
             "\" width=\"10\" height=\"10\" fill=\"" + colour + "\"/>\n";
        s += "<text x=\"" + Num(lx + 14) + "\" y=\"" + std::to_string(ly) + "\">" +
             XmlEscaped(ser.name) + "</text>\n";
    }
    // Written after the series so that the axes stay visible over the feet of the bars.
    s += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft) + "\" y1=\"" +
         std::to_string(kTop) + "\" y2=\"" + std::to_string(kTop + plotH) +
         "\" stroke=\"#333333\"/>\n";
    s += "<line x1=\"" + std::to_string(kLeft) + "\" x2=\"" + std::to_string(kLeft + plotW) +
         "\" y1=\"" + std::to_string(kTop + plotH) + "\" y2=\"" + std::to_string(kTop + plotH) +
         "\" stroke=\"#333333\"/>\n";
    s += "</svg>\n";
    return s;
}

}  // namespace tool
