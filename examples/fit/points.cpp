/*
 * Reads a text stream once into parallel x and y vectors. Comments ahead of the first point go to
 * a Header, and whatever precedes a '#' is parsed as two numbers. The header is judged for
 * completeness only after the last line, so its comments may come in any order.
 */
#include "points.h"

#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "number.h"
#include "text.h"

namespace {

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The certified results as the header comments give them, gathered before
// anything is known about whether the set is complete.
struct Header {
    std::optional<std::string> dataset;
    std::optional<int> degree;
    std::map<int, std::pair<double, double>> parameters;  // power -> estimate, deviation
    std::optional<double> residualSd;
    std::optional<double> rSquared;

    // Words past the expected ones are ignored, and a value that fails its check leaves its field
    // as it was. A repeated name overwrites the earlier value.
    void Read(const std::string& comment) {
        std::istringstream words(comment);
        std::string name, first, second;
        if (!(words >> name >> first)) return;
        double value = 0, deviation = 0;
        if (name == "dataset:") {
            dataset = first;
        } else if (name == "degree:") {
            // The range test precedes the cast, so the conversion to int is defined; 2.5 differs
            // from its floor and is refused.
            if (WholeFiniteNumber(first, value) && value >= 0 && value <= 1000 &&
                value == std::floor(value)) {
                degree = static_cast<int>(value);
            }
        } else if (name == "certified_residual_sd:") {
            if (WholeFiniteNumber(first, value)) residualSd = value;
        } else if (name == "certified_r_squared:") {
            if (WholeFiniteNumber(first, value)) rSquared = value;
        } else if (name.size() > 1 && name.size() < 5 && name[0] == 'B' &&
                   name.find_first_not_of("0123456789", 1) == std::string::npos &&
                   (words >> second) && WholeFiniteNumber(first, value) &&
                   WholeFiniteNumber(second, deviation)) {
            // The length limit on the name leaves one to three digits, so stoi cannot overflow.
            parameters[std::stoi(name.substr(1))] = {value, deviation};
        }
    }

    std::optional<Certified> Complete() const {
        if (!dataset || !degree || !residualSd || !rSquared) return std::nullopt;
        // This count and the lookups below together prove that the keys are exactly 0 to degree.
        // With degree 2, B0, B1 and B3 pass the count of 3 but fail at the lookup of 2.
        if (parameters.size() != static_cast<size_t>(*degree) + 1) return std::nullopt;
        Certified c;
        c.dataset = *dataset;
        c.degree = *degree;
        for (int k = 0; k <= *degree; ++k) {
            auto it = parameters.find(k);
            if (it == parameters.end()) return std::nullopt;
            c.estimates.push_back(it->second.first);
            c.standardErrors.push_back(it->second.second);
        }
        c.residualSd = *residualSd;
        c.rSquared = *rSquared;
        return c;
    }
};

}  // namespace

std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  std::string& error) {
    DataSet set;
    Header header;
    std::string line;
    // Blank and comment lines are counted too, so the number in an error message matches the file.
    for (int number = 1; std::getline(in, line); ++number) {
        if (number == 1) DropByteOrderMark(line);
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            // Only whole-line comments before the first point make the header.
            if (set.x.empty() && Trim(line.substr(0, hash)).empty()) {
                header.Read(line.substr(hash + 1));
            }
            line.erase(hash);
        }
        const std::string text = Trim(line);
        if (text.empty()) continue;

        size_t pos = 0;
        double x, y;
        bool ok = ReadFiniteNumber(text, pos, x);
        if (ok) {
            // At least one blank must part the numbers, so "1,2" is refused; a third number fails
            // the test that y ends the text.
            size_t gap = text.find_first_not_of(" \t", pos);
            ok = gap != std::string::npos && gap > pos;
            if (ok) {
                pos = gap;
                ok = ReadFiniteNumber(text, pos, y) && pos == text.size();
            }
        }
        if (!ok) {
            error = source + ":" + std::to_string(number) +
                    ": expected two finite numbers \"x y\", got \"" + Quoted(text) + "\"";
            return std::nullopt;
        }
        set.x.push_back(x);
        set.y.push_back(y);
    }
    // The loop ends alike at end of input and on a failed read; without this test a partial read
    // would pass as a whole set.
    if (in.bad()) {
        error = source + ": read error";
        return std::nullopt;
    }
    set.certified = header.Complete();
    return set;
}
