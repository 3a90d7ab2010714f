#include "plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

#include "interval.h"
#include "text.h"

namespace {

constexpr double kWidth = 800;
constexpr double kLeft = 90, kRight = 30;
constexpr double kTitleLine = 18;
constexpr double kFitHeight = 330, kResidualHeight = 130, kGap = 50, kBottom = 60;
constexpr int kCurveSamples = 400;
constexpr double kCell = 2;        // side of a pixel cell for large data, in px
constexpr int kShades = 4;           // shades of a cell by how many points it holds
constexpr size_t kTitleChars = 100;  // characters of the title's lines
constexpr double kLargest = std::numeric_limits<double>::max();
// Half-spans below this fraction of the values' magnitude are rounding, not
// data: a fit to constant ordinates spreads them by an ulp or so.
constexpr double kTinySpan = 1e-10;
// Tick labels that need more significant digits than this run off the
// margin; the axis is then labelled as offsets from a round value.
constexpr int kLabelDigits = 7;

std::string Number(double v, int digits = 6) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

// Text for an SVG element or attribute. A file name may hold anything but
// XML allows no control characters (but tab, line feed, carriage return) and
// only well-formed UTF-8: every other byte is shown as '?'.
std::string Escape(const std::string& s) {
    std::string out;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t length = Utf8Sequence(s, i);
            out += length == 0 ? std::string("?") : s.substr(i, length);
            i += length == 0 ? 1 : length;
            continue;
        }
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c < 0x20 && c != '\t' && c != '\n' && c != '\r' ? '?' : static_cast<char>(c);
        }
        ++i;
    }
    return out;
}

// A tick step of 1, 2 or 5 times a power of ten giving about five ticks.
double TickStep(double span) {
    if (!(span > 0)) return 1.0;
    double raw = span / 5.0;
    double power = std::pow(10.0, std::floor(std::log10(raw)));
    double fraction = raw / power;
    double nice = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
    return nice * power;
}

// Data spread over most of the range of doubles (-1e308 and 1e308) has a
// span that overflows; such axes are measured in halves, which cannot.
struct Axis {
    double low, high;
    void Widen() {
        // A span that is no span, or only the rounding of values that are
        // equal (constant ordinates fitted to within an ulp), is padded by a
        // tenth of the magnitude: ticks of one ulp would all read alike.
        const double magnitude = std::max(std::fabs(low), std::fabs(high));
        if (!(high > low) || HalfWidth(low, high) < magnitude * kTinySpan) {
            const double middle = Middle(low, high);
            const double pad = magnitude == 0 ? 1 : magnitude * 0.1;
            low = std::max(middle - pad, -kLargest);
            high = std::min(middle + pad, kLargest);
        }
        const double span = high - low;
        double margin = std::isfinite(span) ? span * 0.05 : HalfWidth(low, high) * 0.1;
        low = std::max(low - margin, -kLargest);
        high = std::min(high + margin, kLargest);
    }
    // Where v lies between low (0) and high (1).
    double FromLow(double v) const {
        const double span = high - low;
        if (std::isfinite(span)) return (v - low) / span;
        return HalfWidth(low, v) / HalfWidth(low, high);
    }
    // Where v lies between high (0) and low (1).
    double FromHigh(double v) const {
        const double span = high - low;
        if (std::isfinite(span)) return (high - v) / span;
        return HalfWidth(v, high) / HalfWidth(low, high);
    }
    // The value i / n of the way from low to high (0 <= i <= n). A span
    // times i that overflows is divided by n first, at half scale.
    double At(int i, int n) const {
        const double scaled = (high - low) * i;
        if (std::isfinite(scaled)) return low + scaled / n;
        return std::clamp((low / 2 + HalfWidth(low, high) / n * i) * 2, low, high);
    }
    // A tick step for the axis, from a span that is finite.
    double Step() const {
        const double span = high - low;
        return TickStep(std::isfinite(span) ? span : HalfWidth(low, high));
    }
};

Axis Range(const std::vector<double>& a, const std::vector<double>& b = {},
           const std::vector<double>& c = {}) {
    Axis axis{a[0], a[0]};
    for (const auto* values : {&a, &b, &c}) {
        for (double v : *values) {
            axis.low = std::min(axis.low, v);
            axis.high = std::max(axis.high, v);
        }
    }
    axis.Widen();
    return axis;
}

// The multiples of step inside the axis, at most a few dozen of them; each is
// computed from its index, so no rounding piles up along the axis.
std::vector<double> Ticks(const Axis& axis, double step) {
    std::vector<double> ticks;
    const double first = std::ceil(axis.low / step);
    for (int i = 0; i < 50; ++i) {
        const double t = (first + i) * step;
        if (t > axis.high) break;
        ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    }
    return ticks;
}

// The significant digits that tell the ticks of an axis apart: from the
// largest tick's magnitude down to the step's, so that the labels of one axis
// share a style (5e+05, 1e+06, 1.5e+06 rather than 500000, 1e+06).
int TickDigits(const Axis& axis, double step) {
    const double largest = std::max(std::fabs(axis.low), std::fabs(axis.high));
    if (!(largest > 0) || !(step > 0)) return 6;
    const double magnitude = std::floor(std::log10(largest));
    double digits = magnitude - std::floor(std::log10(step)) + 1;
    // Below a million, whole numbers keep all their digits (160, not 1.6e+02).
    if (magnitude < 6) digits = std::max(digits, magnitude + 1);
    return static_cast<int>(std::clamp(digits, 1.0, 15.0));
}

// How an axis's ticks are labelled: value - offset to digits significant
// digits. The offset is 0 unless the ticks would need more than
// kLabelDigits digits (1e6 + 0.0005 steps); then it is a round value near
// the middle, and the axis's name says it ("y - 1000000").
struct TickLabels {
    double offset = 0;
    int digits = 6;

    std::string Label(double v, double step) const {
        const double shown = v - offset;
        return Number(std::fabs(shown) < step * 1e-6 ? 0.0 : shown, digits);
    }
    std::string Name(const std::string& name) const {
        if (offset == 0) return name;
        return name + (offset < 0 ? " + " : " - ") + Number(std::fabs(offset), 15);
    }
};

TickLabels LabelsFor(const Axis& axis, double step) {
    TickLabels labels;
    labels.digits = TickDigits(axis, step);
    if (labels.digits <= kLabelDigits) return labels;
    const double grain = step * 10;
    labels.offset = std::nearbyint(Middle(axis.low, axis.high) / grain) * grain;
    const Axis shifted{axis.low - labels.offset, axis.high - labels.offset};
    labels.digits = std::min(TickDigits(shifted, step), kLabelDigits);
    return labels;
}

// One panel of the picture: a frame at (left, top) of the plot width and the
// given height, with its own vertical axis.
struct Panel {
    Axis ax, ay;
    double top, height;
    double plotW = kWidth - kLeft - kRight;
    double X(double v) const { return kLeft + ax.FromLow(v) * plotW; }
    double Y(double v) const { return top + ay.FromHigh(v) * height; }

    void Frame(std::ostream& out, const std::string& id, const std::string& yLabel) const {
        out << "<clipPath id=\"" << id << "\"><rect x=\"" << kLeft << "\" y=\"" << top
            << "\" width=\"" << plotW << "\" height=\"" << height << "\"/></clipPath>\n"
            << "<rect x=\"" << kLeft << "\" y=\"" << top << "\" width=\"" << plotW
            << "\" height=\"" << height << "\" fill=\"none\" stroke=\"black\"/>\n";
        const double xStep = ax.Step(), yStep = ay.Step();
        const TickLabels xLabels = LabelsFor(ax, xStep), yLabels = LabelsFor(ay, yStep);
        for (double v : Ticks(ax, xStep)) {
            out << "<line x1=\"" << X(v) << "\" y1=\"" << top + height << "\" x2=\"" << X(v)
                << "\" y2=\"" << top + height + 6 << "\" stroke=\"black\"/>"
                << "<text x=\"" << X(v) << "\" y=\"" << top + height + 20
                << "\" text-anchor=\"middle\">" << xLabels.Label(v, xStep) << "</text>\n";
        }
        for (double v : Ticks(ay, yStep)) {
            out << "<line x1=\"" << kLeft - 6 << "\" y1=\"" << Y(v) << "\" x2=\"" << kLeft
                << "\" y2=\"" << Y(v) << "\" stroke=\"black\"/>"
                << "<text x=\"" << kLeft - 9 << "\" y=\"" << Y(v) + 4
                << "\" text-anchor=\"end\">" << yLabels.Label(v, yStep) << "</text>\n";
        }
        const double middle = top + height / 2;
        out << "<text x=\"22\" y=\"" << middle << "\" text-anchor=\"middle\" transform=\"rotate(-90 22 "
            << middle << ")\">" << Escape(yLabels.Name(yLabel)) << "</text>\n";
    }

    // One mark per point, or for many points the cells of kCell px they
    // occupy, shaded by how many they hold, each column's runs of cells of
    // one shade merged into one rectangle.
    void Points(std::ostream& out, const std::vector<double>& x, const std::vector<double>& y,
                const std::string& colour) const {
        if (x.size() <= kPointMarkLimit) {
            for (size_t k = 0; k < x.size(); ++k) {
                out << "<circle cx=\"" << X(x[k]) << "\" cy=\"" << Y(y[k])
                    << "\" r=\"3\" fill=\"" << colour << "\"/>\n";
            }
            return;
        }
        const int columns = static_cast<int>(std::ceil(plotW / kCell));
        const int rows = static_cast<int>(std::ceil(height / kCell));
        std::vector<unsigned> count(static_cast<size_t>(columns) * rows, 0);
        unsigned most = 0;
        for (size_t k = 0; k < x.size(); ++k) {
            const int c = std::clamp(static_cast<int>((X(x[k]) - kLeft) / kCell), 0, columns - 1);
            const int r = std::clamp(static_cast<int>((Y(y[k]) - top) / kCell), 0, rows - 1);
            most = std::max(most, ++count[static_cast<size_t>(c) * rows + r]);
        }
        // Four shades by the logarithm of the count, so that the dense core
        // and a lone outlier both show.
        auto shade = [&](unsigned n) {
            if (n == 0) return 0;
            if (most <= 1) return kShades;
            const double share = std::log(static_cast<double>(n)) / std::log(static_cast<double>(most));
            return 1 + std::min(kShades - 1, static_cast<int>(share * kShades));
        };
        // One path per shade, a run of cells a rectangle of it.
        std::vector<std::ostringstream> paths(kShades + 1);
        for (int c = 0; c < columns; ++c) {
            const unsigned* column = &count[static_cast<size_t>(c) * rows];
            for (int r = 0; r < rows;) {
                const int level = shade(column[r]);
                int end = r + 1;
                while (end < rows && shade(column[end]) == level) ++end;
                if (level > 0) {
                    paths[level] << "M" << kLeft + c * kCell << " " << top + r * kCell << "h"
                                 << kCell << "v" << (end - r) * kCell << "h-" << kCell << "z";
                }
                r = end;
            }
        }
        for (int level = 1; level <= kShades; ++level) {
            const std::string d = paths[level].str();
            if (d.empty()) continue;
            out << "<path fill=\"" << colour << "\" fill-opacity=\""
                << static_cast<double>(level) / kShades << "\" d=\"" << d << "\"/>\n";
        }
    }
};

}  // namespace

std::vector<std::string> PolynomialLines(const std::vector<double>& coefficients, int digits,
                                         size_t width) {
    std::vector<std::string> terms;
    const int degree = static_cast<int>(coefficients.size()) - 1;
    for (int j = 0; j <= degree; ++j) {
        const double c = coefficients[j];
        const int power = degree - j;
        std::string term = j == 0 ? "y = " + Number(c, digits)
                                  : std::string(c < 0 ? "- " : "+ ") + Number(std::fabs(c), digits);
        if (power >= 1) term += " x";
        if (power >= 2) term += "^" + std::to_string(power);
        terms.push_back(term);
    }
    std::vector<std::string> lines(1);
    for (const std::string& term : terms) {
        if (!lines.back().empty() && lines.back().size() + 1 + term.size() > width) {
            lines.emplace_back();
        }
        if (!lines.back().empty()) lines.back() += " ";
        lines.back() += term;
    }
    return lines;
}

std::string PlotSvg(const std::vector<double>& x, const std::vector<double>& y,
                    const Analysis& analysis, const std::string& title,
                    const std::string& note, const std::string& xName,
                    const std::string& yName) {
    const std::vector<std::string> polynomial =
        PolynomialLines(analysis.coefficients, 4, kTitleChars);
    // Baselines: the title, the polynomial's lines, the note, the legend.
    const double lines = static_cast<double>(polynomial.size());
    const double noteY = 24 + kTitleLine * (lines + 1);
    const double ly = noteY + (note.empty() ? 0 : kTitleLine) + 4;
    const double fitTop = ly + 12;
    const double residualTop = fitTop + kFitHeight + kGap;
    const double height = residualTop + kResidualHeight + kBottom;

    // The curve's samples across the frame; those between the first and the
    // last abscissa count in the vertical range, so that the curve's swings
    // between the points are not clipped (beyond them it may run off).
    const Axis xAxis = Range(x);
    const auto [xLow, xHigh] = std::minmax_element(x.begin(), x.end());
    std::vector<double> sampleX, between;
    for (int i = 0; i <= kCurveSamples; ++i) sampleX.push_back(xAxis.At(i, kCurveSamples));
    const std::vector<double> sampleY = FittedAt(analysis, sampleX);
    for (size_t i = 0; i < sampleX.size(); ++i) {
        const double cx = sampleX[i], cy = sampleY[i];
        if (cx >= *xLow && cx <= *xHigh && std::isfinite(cy)) between.push_back(cy);
    }
    Panel fit{xAxis, Range(y, analysis.fitted, between), fitTop, kFitHeight};
    Panel residual{fit.ax, Range(analysis.residuals, {0.0}), residualTop, kResidualHeight};

    std::ostringstream out;
    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << height << "\" viewBox=\"0 0 " << kWidth << " " << height
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kWidth / 2 << "\" y=\"24\" text-anchor=\"middle\" font-size=\"15\">"
        << Escape(title) << "</text>\n";
    for (size_t i = 0; i < polynomial.size(); ++i) {
        out << "<text x=\"" << kWidth / 2 << "\" y=\"" << 24 + kTitleLine * (i + 1)
            << "\" text-anchor=\"middle\" font-size=\"12\">" << Escape(polynomial[i])
            << "</text>\n";
    }

    // The legend, one row between the title and the frame, clear of the data.
    const std::string shown =
        Counted(x.size(), "measured point", "measured points") +
        (x.size() > kPointMarkLimit ? " in 2 px cells, darker = more"
                                    : "");
    // Where the curve's entry starts: after the points' text, at about 6.5 px
    // a character.
    const double curveX = kLeft + 50 + 6.5 * static_cast<double>(shown.size());
    out << "<g class=\"legend\">\n<circle cx=\"" << kLeft + 6 << "\" cy=\"" << ly - 4
        << "\" r=\"3\" fill=\"#d62728\"/><text x=\"" << kLeft + 14 << "\" y=\"" << ly << "\">"
        << Escape(shown) << "</text>\n<line x1=\"" << curveX << "\" y1=\"" << ly - 4
        << "\" x2=\"" << curveX + 18 << "\" y2=\"" << ly - 4
        << "\" stroke=\"#1f77b4\" stroke-width=\"2\"/><text x=\"" << curveX + 24
        << "\" y=\"" << ly << "\">fitted polynomial of degree " << analysis.degree << "</text>\n</g>\n";
    if (!note.empty()) {
        out << "<text x=\"" << kWidth / 2 << "\" y=\"" << noteY
            << "\" text-anchor=\"middle\" fill=\"#b00000\">" << Escape(note) << "</text>\n";
    }

    fit.Frame(out, "fit-area", yName.empty() ? "y" : yName);
    out << "<g clip-path=\"url(#fit-area)\">\n";
    fit.Points(out, x, y, "#d62728");
    out << "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
    for (size_t i = 0; i < sampleX.size(); ++i) {
        // Far outside the frame the curve is clipped anyway; keeping its
        // coordinates bounded keeps them printable.
        if (std::isfinite(sampleY[i])) {
            out << fit.X(sampleX[i]) << "," << std::clamp(fit.Y(sampleY[i]), -1e6, 1e6) << " ";
        }
    }
    out << "\"/>\n</g>\n";

    out << "<g class=\"residuals\">\n";
    residual.Frame(out, "residual-area", "residual");
    out << "<line x1=\"" << kLeft << "\" y1=\"" << residual.Y(0) << "\" x2=\""
        << kLeft + residual.plotW << "\" y2=\"" << residual.Y(0)
        << "\" stroke=\"#555\" stroke-dasharray=\"4 3\"/>\n"
        << "<g clip-path=\"url(#residual-area)\">\n";
    residual.Points(out, x, analysis.residuals, "#2ca02c");
    out << "</g>\n</g>\n"
        << "<text x=\"" << kLeft + residual.plotW / 2 << "\" y=\"" << height - 18
        << "\" text-anchor=\"middle\">"
        << Escape(LabelsFor(fit.ax, fit.ax.Step()).Name(xName.empty() ? "x" : xName))
        << "</text>\n"
        << "</svg>\n";
    return out.str();
}
