/*
 * Reads a table row by row into the two vectors of a DataSet and gathers certified results from
 * its comments on the way. ReadPoints drives a TableReader, whose NextRow and NextField step
 * through the input while a callback passes comments to a Header. The Header collects single
 * values without judging them, and its Complete decides after the last row whether they form a
 * full set. The choice of columns is resolved once, at the first row, because names can be looked
 * up only after the header row is read. A row's width is checked before its point is stored, so x
 * and y stay equally long.
 */
#include "points.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>
#include <utility>

#include "number.h"
#include "text.h"

namespace {

// The certified results as the header comments give them, gathered before
// anything is known about whether the set is complete.
struct Header {
    std::optional<std::string> dataset;
    std::optional<int> degree;
    std::map<int, std::pair<double, double>> parameters;  // power -> estimate, deviation
    std::optional<double> residualSd;
    std::optional<double> rSquared;

    // Stores a value only when the first word is a known key and its numbers parse; otherwise the
    // fields stay as they were. A repeated key replaces the earlier value, and words after the
    // expected ones are ignored.
    void Read(const std::string& comment) {
        std::istringstream words(comment);
        std::string name, first, second;
        if (!(words >> name >> first)) return;
        double value = 0, deviation = 0;
        if (name == "dataset:") {
            dataset = first;
        } else if (name == "degree:") {
            // The degree is parsed as a double so that 2.5 is recognised and refused by the floor
            // test; the upper bound keeps the cast to int in range.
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
            // The length test lets through one to three digits, so stoi gets at most 999 and
            // cannot throw. B2 and B02 share the key 2, and the later one wins.
            parameters[std::stoi(name.substr(1))] = {value, deviation};
        }
    }

    std::optional<Certified> Complete() const {
        if (!dataset || !degree || !residualSd || !rSquared) return std::nullopt;
        // The count and the lookups below together demand exactly the powers 0 to degree. For
        // degree 2, the keys 0, 1 and 3 pass the count but fail at k = 2.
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

// The column, from 1, that a --columns word names: a number, or a name of
// the header. 0 when it names none; then error says why.
size_t ColumnNamed(const std::string& word, const TableReader& table, std::string& error) {
    if (!word.empty() && word.find_first_not_of("0123456789") == std::string::npos) {
        // More than nine digits become 0 instead of reaching stoul, which throws on a number out
        // of range. A column beyond the table's width is not noticed here; ReadPoints checks that
        // once it knows the width.
        const size_t column = word.size() <= 9 ? std::stoul(word) : 0;
        if (column >= 1) return column;
        // A number is never a header's name (a header holds no number).
        error = "--columns names column " + word + ": columns are numbered from 1";
        return 0;
    }
    const std::vector<std::string>& header = table.header();
    // If two columns share a name, the first one is taken.
    for (size_t k = 0; k < header.size(); ++k) {
        if (header[k] == word) return k + 1;
    }
    error = "--columns names \"" + Quoted(word) + "\", " +
            (header.empty() ? std::string("but the file has no header row of names: give the "
                                          "columns' numbers, from 1")
                            : "which is no column of the header on line " +
                                  std::to_string(table.headerLine()));
    return 0;
}

}  // namespace

std::optional<DataSet> ReadPoints(std::istream& in, const std::string& source,
                                  const InputFormat& format,
                                  const std::optional<ColumnChoice>& columns, std::string& error) {
    DataSet set;
    // Declared before the reader because the callback writes to it by reference, so it must
    // outlive the reader.
    Header header;
    // Only whole-line comments before the first point make the header.
    TableReader table(in, source, format, [&](const std::string& comment) {
        header.Read(comment);
    });
    bool resolved = false;  // the columns to read are known
    std::string field;
    while (table.NextRow()) {
        if (!resolved && columns) {
            // A header, if there is one, has been read by now.
            set.xColumn = ColumnNamed(columns->x, table, error);
            // After a failed x the name of y is not looked up, so error keeps the message about x.
            // A yColumn of 0 then stands for either failure.
            set.yColumn = set.xColumn == 0 ? 0 : ColumnNamed(columns->y, table, error);
            if (set.yColumn == 0) {
                error = source + ": " + error;
                return std::nullopt;
            }
        }
        resolved = true;
        double x = 0, y = 0;
        // Runs to the end of the row even when both values are found, since the field number left
        // afterwards serves as the row's count of fields. Only the two chosen columns are parsed
        // as numbers here, so others may hold text.
        while (table.NextField(field)) {
            const size_t k = table.field();
            if (k != set.xColumn && k != set.yColumn) continue;
            double value = 0;
            if (!table.Number(field, value, error)) return std::nullopt;
            // Two separate tests, not an else, so that a choice naming one column twice fills both
            // x and y.
            if (k == set.xColumn) x = value;
            if (k == set.yColumn) y = value;
        }
        // A failure inside the row also ends the field loop. Leaving now reports the reader's own
        // error instead of a misleading count of fields.
        if (table.failed()) break;
        const size_t count = table.field();
        const size_t width = table.width();
        // The first line's number, for the messages below only.
        const auto first = [&] { return std::to_string(table.firstLine()); };
        // A row as wide as the first line: the table is wider than x and y.
        // A row of another width is told as such below.
        if (!columns && width > 2 && count == width) {
            error = table.Where() + Counted(width, "field", "fields") + " a line (\"" +
                    Quoted(table.RowText()) + "\"): --columns X,Y names the two to fit, by "
                    "number from 1 or by the header's names";
            return std::nullopt;
        }
        // With a first line of two fields, a row of one gives "field 2 is missing", and a row of
        // three is told by its count against the first line's.
        if (!columns && (count != 2 || width != 2)) {
            error = table.Where() + "expected two finite numbers \"x y\", got \"" +
                    Quoted(table.RowText()) + "\": " +
                    (count < 2 ? "field " + std::to_string(count + 1) + " is missing"
                               : Counted(count, "field", "fields") + " where line " + first() +
                                     " has " + std::to_string(width));
            return std::nullopt;
        }
        if (count != width) {
            error = table.Where() + Counted(count, "field", "fields") + " (\"" +
                    Quoted(table.RowText()) + "\") where line " + first() + " has " +
                    std::to_string(width);
            return std::nullopt;
        }
        // A column past the width never matched in the field loop, so its value is still the
        // initial 0. With --columns 1,5 and three fields a line, this test stops that 0 from being
        // stored as a y.
        if (std::max(set.xColumn, set.yColumn) > width) {
            error = source + ":" + first() + ": --columns " + columns->x + "," + columns->y +
                    " names column " + std::to_string(std::max(set.xColumn, set.yColumn)) +
                    ", but the lines have " + Counted(width, "field", "fields");
            return std::nullopt;
        }
        set.x.push_back(x);
        set.y.push_back(y);
    }
    // NextRow returns false at the end of input and on failure alike, so the two are told apart
    // here.
    if (table.failed()) {
        error = table.error();
        return std::nullopt;
    }
    set.header = !table.header().empty();
    // Without a header row the size is 0 and the name is empty; column is at least 1, so the
    // subtraction cannot wrap.
    const auto name = [&](size_t column) {
        return column <= table.header().size() ? table.header()[column - 1] : std::string();
    };
    set.xName = name(set.xColumn);
    set.yName = name(set.yColumn);
    set.certified = header.Complete();
    return set;
}
