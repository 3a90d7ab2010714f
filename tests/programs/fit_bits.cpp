// fit_bits JSON: the fit program's coefficients against velkora_fit's.
//
// JSON is what "fit --json --points" printed (its numbers read back to the
// same doubles). The points of its table are fitted again here by
// velkora_fit at its degree; the coefficients in powers of x and in t, the
// centre and scale of t, and the fitted values (velkora_fit_evaluate) must
// be the program's to the bit. Exit 0 when they are, 1 with the first
// difference on standard error when not.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "velkora_c.h"

namespace {

[[noreturn]] void Fail(const std::string& message) {
    std::fprintf(stderr, "fit_bits: %s\n", message.c_str());
    std::exit(1);
}

// The number after the next "key": at or after from; from moves past it.
double NumberAfter(const std::string& text, const std::string& key, size_t& from) {
    const size_t at = text.find("\"" + key + "\": ", from);
    if (at == std::string::npos) Fail("no \"" + key + "\" after offset " + std::to_string(from));
    const char* start = text.c_str() + at + key.size() + 4;
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) Fail("\"" + key + "\" is not a number at offset " + std::to_string(at));
    from = static_cast<size_t>(end - text.c_str());
    return value;
}

size_t Find(const std::string& text, const std::string& what, size_t from = 0) {
    const size_t at = text.find(what, from);
    if (at == std::string::npos) Fail("no " + what);
    return at;
}

void SameBits(const char* what, size_t index, double program, double library) {
    if (std::memcmp(&program, &library, sizeof program) != 0) {
        std::fprintf(stderr, "fit_bits: %s %zu: the program has %.17g, velkora_fit %.17g\n", what,
                     index, program, library);
        std::exit(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) Fail("usage: fit_bits JSON");
    std::ifstream file(argv[1]);
    std::ostringstream read;
    read << file.rdbuf();
    const std::string json = read.str();
    if (!file) Fail(std::string("cannot read ") + argv[1]);

    size_t at = 0;
    const int degree = static_cast<int>(NumberAfter(json, "degree", at));
    const int size = degree + 1;
    std::vector<double> coefficients(size), centred(size);
    at = Find(json, "\"coefficients\": [");
    for (double& c : coefficients) c = NumberAfter(json, "estimate", at);
    at = Find(json, "\"centred\": {");
    const double centre = NumberAfter(json, "centre", at);
    const double scale = NumberAfter(json, "scale", at);
    for (double& c : centred) c = NumberAfter(json, "estimate", at);
    std::vector<double> x, y, fitted;
    at = Find(json, "\"table\": [");
    while (json.find("\"x\": ", at) != std::string::npos) {
        x.push_back(NumberAfter(json, "x", at));
        y.push_back(NumberAfter(json, "measured", at));
        fitted.push_back(NumberAfter(json, "fitted", at));
    }

    const int n = static_cast<int>(x.size());
    std::vector<double> libraryCoefficients(size), libraryCentred(size), libraryFitted(n);
    velkora_fit_summary summary;
    if (velkora_fit(n, x.data(), y.data(), nullptr, degree, VELKORA_FIT_CENTRED,
                    libraryCoefficients.data(), libraryCentred.data(), nullptr, &summary) !=
            VELKORA_OK ||
        velkora_fit_evaluate(degree, libraryCentred.data(), summary.centre, summary.scale, n,
                             x.data(), libraryFitted.data()) != VELKORA_OK) {
        Fail("velkora_fit refused the points the program fitted");
    }
    for (int k = 0; k < size; ++k) {
        SameBits("coefficient", k, coefficients[k], libraryCoefficients[k]);
        SameBits("coefficient in t", k, centred[k], libraryCentred[k]);
    }
    SameBits("centre", 0, centre, summary.centre);
    SameBits("scale", 0, scale, summary.scale);
    for (int k = 0; k < n; ++k) SameBits("fitted value", k, fitted[k], libraryFitted[k]);
    std::printf("%d points, degree %d: the bits of velkora_fit\n", n, degree);
    return 0;
}
