#include "points.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

std::string Trim(const std::string& s) {
    const char* space = " \t\r\n";
    size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// Parses a whole finite number at *pos, moving pos past it.
bool ParseNumber(const std::string& text, size_t& pos, double& value) {
    const char* start = text.c_str() + pos;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(start, &end);
    if (end == start || errno == ERANGE || !std::isfinite(value)) return false;
    pos += static_cast<size_t>(end - start);
    return true;
}

void ReadCertified(const std::string& comment, DataSet& set) {
    std::istringstream words(comment);
    std::string name;
    double value;
    if (!(words >> name >> value)) return;
    if (name == "certified_residual_sd:") {
        set.certifiedResidualSd = value;
    } else if (name.size() > 1 && name[0] == 'B' &&
               name.find_first_not_of("0123456789", 1) == std::string::npos && name.size() < 5) {
        set.certified[std::stoi(name.substr(1))] = value;
    }
}

}  // namespace

std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  std::string& error) {
    DataSet set;
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        size_t hash = line.find('#');
        if (hash != std::string::npos) {
            ReadCertified(line.substr(hash + 1), set);
            line.erase(hash);
        }
        const std::string text = Trim(line);
        if (text.empty()) continue;

        size_t pos = 0;
        double x, y;
        bool ok = ParseNumber(text, pos, x);
        if (ok) {
            size_t gap = text.find_first_not_of(" \t", pos);
            ok = gap != std::string::npos && gap > pos;
            if (ok) {
                pos = gap;
                ok = ParseNumber(text, pos, y) && pos == text.size();
            }
        }
        if (!ok) {
            error = source + ":" + std::to_string(number) +
                    ": expected two finite numbers \"x y\", got \"" + text + "\"";
            return std::nullopt;
        }
        set.x.push_back(x);
        set.y.push_back(y);
    }
    if (in.bad()) {
        error = source + ": read error";
        return std::nullopt;
    }
    return set;
}
