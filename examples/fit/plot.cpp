#include "plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Velkora.h"

namespace {

constexpr double kWidth = 800, kHeight = 500;
constexpr double kLeft = 90, kRight = 30, kTop = 50, kBottom = 60;
constexpr int kCurveSamples = 400;

std::string Number(double v, int digits = 6) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, v);
    return buffer;
}

std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '&': out += "&amp;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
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

struct Axis {
    double low, high;
    void Widen() {
        if (!(high > low)) {
            double pad = low == 0 ? 1 : std::fabs(low) * 0.1;
            low -= pad;
            high += pad;
        }
        double margin = (high - low) * 0.05;
        low -= margin;
        high += margin;
    }
};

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

}  // namespace

std::string PolynomialText(const std::vector<double>& coefficients) {
    std::string text = "y =";
    const int degree = static_cast<int>(coefficients.size()) - 1;
    for (int j = 0; j <= degree; ++j) {
        const double c = coefficients[j];
        const int power = degree - j;
        if (j == 0) {
            text += " " + Number(c);
        } else {
            text += c < 0 ? " - " : " + ";
            text += Number(std::fabs(c));
        }
        if (power >= 1) text += " x";
        if (power >= 2) text += "^" + std::to_string(power);
    }
    return text;
}

void WritePlot(std::ostream& out, const std::vector<double>& x, const std::vector<double>& y,
               std::vector<double> coefficients, const std::string& title) {
    const int degree = static_cast<int>(coefficients.size()) - 1;
    Axis ax{*std::min_element(x.begin(), x.end()), *std::max_element(x.begin(), x.end())};
    ax.Widen();
    std::vector<double> cx(kCurveSamples + 1), cy(kCurveSamples + 1);
    double ylow = *std::min_element(y.begin(), y.end());
    double yhigh = *std::max_element(y.begin(), y.end());
    for (int i = 0; i <= kCurveSamples; ++i) {
        cx[i] = ax.low + (ax.high - ax.low) * i / kCurveSamples;
        cy[i] = Gorner(coefficients.data(), cx[i], degree);
        if (std::isfinite(cy[i])) {
            ylow = std::min(ylow, cy[i]);
            yhigh = std::max(yhigh, cy[i]);
        }
    }
    Axis ay{ylow, yhigh};
    ay.Widen();

    const double plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
    auto px = [&](double v) { return kLeft + (v - ax.low) / (ax.high - ax.low) * plotW; };
    auto py = [&](double v) { return kTop + (ay.high - v) / (ay.high - ay.low) * plotH; };

    out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << kWidth << "\" height=\""
        << kHeight << "\" viewBox=\"0 0 " << kWidth << " " << kHeight
        << "\" font-family=\"sans-serif\" font-size=\"12\">\n"
        << "<rect width=\"100%\" height=\"100%\" fill=\"white\"/>\n"
        << "<text x=\"" << kWidth / 2 << "\" y=\"28\" text-anchor=\"middle\" font-size=\"15\">"
        << Escape(title) << "</text>\n"
        << "<rect x=\"" << kLeft << "\" y=\"" << kTop << "\" width=\"" << plotW << "\" height=\""
        << plotH << "\" fill=\"none\" stroke=\"black\"/>\n";

    const double xstep = TickStep(ax.high - ax.low);
    for (double v : Ticks(ax, xstep)) {
        out << "<line x1=\"" << px(v) << "\" y1=\"" << kTop + plotH << "\" x2=\"" << px(v)
            << "\" y2=\"" << kTop + plotH + 6 << "\" stroke=\"black\"/>"
            << "<text x=\"" << px(v) << "\" y=\"" << kTop + plotH + 20
            << "\" text-anchor=\"middle\">" << Number(v) << "</text>\n";
    }
    const double ystep = TickStep(ay.high - ay.low);
    for (double v : Ticks(ay, ystep)) {
        out << "<line x1=\"" << kLeft - 6 << "\" y1=\"" << py(v) << "\" x2=\"" << kLeft
            << "\" y2=\"" << py(v) << "\" stroke=\"black\"/>"
            << "<text x=\"" << kLeft - 9 << "\" y=\"" << py(v) + 4
            << "\" text-anchor=\"end\">" << Number(v) << "</text>\n";
    }
    out << "<text x=\"" << kLeft + plotW / 2 << "\" y=\"" << kHeight - 15
        << "\" text-anchor=\"middle\">x</text>\n"
        << "<text x=\"20\" y=\"" << kTop + plotH / 2 << "\" text-anchor=\"middle\" transform=\"rotate(-90 20 "
        << kTop + plotH / 2 << ")\">y</text>\n";

    out << "<polyline fill=\"none\" stroke=\"#1f77b4\" stroke-width=\"2\" points=\"";
    for (int i = 0; i <= kCurveSamples; ++i) {
        if (std::isfinite(cy[i])) out << px(cx[i]) << "," << py(cy[i]) << " ";
    }
    out << "\"/>\n";
    for (size_t k = 0; k < x.size(); ++k) {
        out << "<circle cx=\"" << px(x[k]) << "\" cy=\"" << py(y[k])
            << "\" r=\"3\" fill=\"#d62728\"/>\n";
    }
    out << "</svg>\n";
}
