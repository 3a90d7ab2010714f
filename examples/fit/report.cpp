/*
 * Writes a finished fit to a stdio stream, as aligned text or as one JSON object, and words the
 * warnings about poor conditioning. WriteReport and WriteJson take the same DataSet and Analysis
 * and share the helpers that format numbers, choose certified values and decide whether the points
 * are listed. Fitted coefficients are stored highest power first but certified ones by power, so
 * the loops over j convert with degree - j. Values that were read are printed in their shortest
 * form, computed ones with a fixed number of digits. Neither writer returns a status: a failed
 * write shows only in the stream's error flag, which the caller has to test.
 */
#include "report.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "certified.h"
#include "text.h"

namespace {

// Gives 16 significant digits. The longest result, a negative number with a three-digit exponent,
// has 23 characters and so still fits the 24-wide columns of WriteReport.
std::string Format(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.15e", v);
    return buffer;
}

std::string Format(const std::optional<double>& v) { return v ? Format(*v) : "undefined"; }

// A number as it was read (a measured point, a certified value): the
// shortest digits that read back as the same double, 9.136 and not
// 9.135999999999999e+00.
std::string Shortest(double v) {
    // The shortest form of a double needs at most 24 characters, so to_chars cannot run out of
    // room and its error code is not consulted. It writes no terminating zero, which is why the
    // string is built from the two pointers.
    char buffer[64];
    const std::to_chars_result end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general);
    return std::string(buffer, end.ptr);
}

// Likewise in JSON, where a value that is not finite has no number.
std::string JsonShortest(double v) { return std::isfinite(v) ? Shortest(v) : "null"; }

// Reads back as the same double.
std::string JsonNumber(double v) {
    // JSON has no notation for infinity or NaN; an infinite condition number, for example, becomes
    // null.
    if (!std::isfinite(v)) return "null";
    char buffer[64];
    // Seventeen significant digits tell any two doubles apart, at the price of longer text: 0.1
    // comes out as 0.10000000000000001.
    std::snprintf(buffer, sizeof buffer, "%.17g", v);
    return buffer;
}

std::string JsonNumber(const std::optional<double>& v) { return v ? JsonNumber(*v) : "null"; }

// A JSON string of s. A file name may hold any bytes but JSON text is
// UTF-8: a byte that is no UTF-8 is shown as '?', as in the plot.
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (size_t i = 0; i < s.size(); ++i) {
        // Where plain char is signed, bytes from 0x80 up would be negative and fall into the
        // branch for control characters; the cast prevents that.
        const unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 0x80) {
            const size_t length = Utf8Sequence(s, i);
            if (length == 0) {
                // Only this one byte is replaced, and the scan resumes at the next, so a valid
                // character after a stray byte survives.
                out += '?';
            } else {
                out.append(s, i, length);
                // The loop's own increment adds the last step: a three-byte sequence at index 4
                // sets i to 6, and the next turn starts at 7.
                i += length - 1;
            }
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// "column 2 (time)", "column 2".
std::string ColumnText(size_t column, const std::string& name) {
    return "column " + std::to_string(column) + (name.empty() ? "" : " (" + Quoted(name) + ")");
}

// The limit is inclusive: 1000 points are listed, 1001 only on request. Both writers ask here, so
// text and JSON agree on when the table is left out.
bool ListsPoints(const DataSet& set, bool listPoints) {
    return listPoints || set.x.size() <= kPointTableLimit;
}

std::string Condition(double c) {
    if (!std::isfinite(c)) return "infinite";
    char buffer[32];
    // Two digits are enough to show the magnitude: 12345 prints as 1.2e+04.
    std::snprintf(buffer, sizeof buffer, "%.2g", c);
    return buffer;
}

// "about 11 significant digits", "no significant digit".
std::string DigitsText(int digits) {
    if (digits <= 0) return "no significant digit";
    return "about " + std::to_string(digits) + " significant digit" + (digits == 1 ? "" : "s");
}

// "; the coefficients of x^3 and x^1 are zero within their errors, ...", or
// "".
std::string ZeroNote(const Analysis& a) {
    const std::vector<int>& powers = a.zeroWithinBound;
    if (powers.empty()) return "";
    std::string list;
    for (size_t i = 0; i < powers.size(); ++i) {
        // Powers 3, 2 and 1 give "x^3, x^2 and x^1": the last is joined with "and", those between
        // with a comma.
        if (i > 0) list += i + 1 == powers.size() ? " and " : ", ";
        list += "x^" + std::to_string(powers[i]);
    }
    if (powers.size() == 1) {
        return "; the coefficient of " + list + " is zero within its error, with no digit of "
               "its own";
    }
    return "; the coefficients of " + list + " are zero within their errors, with no digit of "
           "their own";
}

}  // namespace

std::string ConditionWarning(const Analysis& a) {
    // With the threshold at 6, five expected digits bring the warning and six do not.
    // ConditionNote applies the same test, so the long and the short form appear for the same
    // fits.
    if (a.expectedDigits >= kTrustedDigits) return "";
    const std::string expect =
        std::isfinite(a.condition)
            ? DigitsText(a.expectedDigits) + " of the coefficients can be trusted"
            : "the normal matrix could not be inverted, so no digit of the coefficients can be "
              "trusted";
    return "warning: the normal equations of degree " + std::to_string(a.degree) +
           (a.centred ? " in t" : "") + " are badly conditioned (condition number " +
           Condition(a.condition) + "): " + expect +
           ", even where the residuals look plausible; " +
           (a.centred ? "the program already fits in the centred and scaled variable t, so only "
                        "a lower degree helps"
                      : "leave out --raw, and the program fits in the centred and scaled "
                        "variable t, or lower the degree");
}

std::string ConditionNote(const Analysis& a) {
    if (a.expectedDigits >= kTrustedDigits) return "";
    return "badly conditioned normal equations: " + DigitsText(a.expectedDigits) +
           " of the coefficients to trust";
}

// Indexes the analysis without checks: coefficients and standardErrors need degree + 1 entries, as
// does centredCoefficients when centred is set, and fitted and residuals need one entry per point.
void WriteReport(std::FILE* out, const std::string& source, const DataSet& set,
                 const Analysis& a, bool listPoints) {
    const size_t n = set.x.size();
    const int degree = a.degree;
    std::fprintf(out, "%s: %s, polynomial of degree %d\n", source.c_str(),
                 Counted(n, "point", "points").c_str(), degree);
    // The line is left out in the plain case, columns 1 and 2 without a header, where it would
    // tell nothing new.
    if (set.header || set.xColumn != 1 || set.yColumn != 2) {
        std::fprintf(out, "x: %s, y: %s\n", ColumnText(set.xColumn, set.xName).c_str(),
                     ColumnText(set.yColumn, set.yName).c_str());
    }
    std::fprintf(out, "\n");
    std::fprintf(out, "%-6s %24s %24s\n", "power", "estimate", "standard error");
    // For degree 2, j = 0 is the row of x^2 and j = 2 that of x^0. The two characters of "x^" and
    // the padded four of the exponent fill the six of the heading "power".
    for (int j = 0; j <= degree; ++j) {
        std::fprintf(out, "x^%-4d %24s %24s\n", degree - j, Format(a.coefficients[j]).c_str(),
                     Format(a.standardErrors[j]).c_str());
    }
    bool undefined = false;
    for (const auto& se : a.standardErrors) undefined = undefined || !se;
    // Tested before the undefined entries, because without a degree of freedom the missing errors
    // say nothing about rounding, and the other message would mislead.
    if (a.freedom == 0) {
        std::fprintf(out, "(no standard errors without a degree of freedom)\n");
    } else if (undefined) {
        std::fprintf(out, "(undefined: the computed inverse of the normal matrix has a negative "
                     "or no diagonal element there, a sign that rounding swamped it)\n");
    }
    if (a.centred) {
        // The centre is printed with enough digits to read back exactly and the scale as an
        // exponent, so t can be recomputed without loss: an exponent of 3 means h = 8.
        std::fprintf(out, "\nfitted in t = (x - c) / h, c = %.17g, h = 2^%d (%d step%s of "
                     "refinement)\n", a.centre, a.scaleExponent, a.refinements,
                     a.refinements == 1 ? "" : "s");
        std::fprintf(out, "%-6s %24s\n", "power", "estimate in t");
        for (int j = 0; j <= degree; ++j) {
            std::fprintf(out, "t^%-4d %24s\n", degree - j,
                         Format(a.centredCoefficients[j]).c_str());
        }
    }
    std::fprintf(out, "\n%-28s %s\n", "residual standard deviation", Format(a.residualSd).c_str());
    std::fprintf(out, "%-28s %zu\n", "degrees of freedom", a.freedom);
    std::fprintf(out, "%-28s %s\n", "R-squared", Format(a.rSquared).c_str());
    // ZeroNote is either empty or starts with a semicolon, so it can follow inside the parentheses
    // in both cases.
    std::fprintf(out, "%-28s %s (normal matrix in %s scaled to a unit diagonal; %s of the "
                 "coefficients to expect%s)\n", "condition number",
                 Condition(a.condition).c_str(), a.centred ? "t" : "x",
                 DigitsText(a.expectedDigits).c_str(), ZeroNote(a).c_str());

    // A null result leads to the branch below, which separates a set whose certified values are
    // for another degree from one that has none; the latter prints nothing.
    if (const Certified* c = CertifiedFor(set, a)) {
        std::fprintf(out, "\ncertified values of the NIST data set %s (digits: significant digits "
                     "that agree with the fit)\n", c->dataset.c_str());
        const Agreement agree = CompareWithCertified(*c, a);
        std::fprintf(out, "%-6s %24s %6s %24s %6s\n", "power", "estimate", "digits",
                     "standard error", "digits");
        for (int j = 0; j <= degree; ++j) {
            const int power = degree - j;
            // Two orders meet in this row: the certified vectors are indexed by power, the
            // agreement by j. For degree 2, the first row takes c->estimates[2] with
            // agree.estimates[0]; using one index for both would pair digits with the wrong
            // coefficient.
            std::fprintf(out, "x^%-4d %24s %6d %24s %6d\n", power,
                         Shortest(c->estimates[power]).c_str(), agree.estimates[j],
                         Shortest(c->standardErrors[power]).c_str(), agree.standardErrors[j]);
        }
        std::fprintf(out, "%-28s %21s %6d\n", "residual standard deviation",
                     Shortest(c->residualSd).c_str(), agree.residualSd);
        std::fprintf(out, "%-28s %21s %6d\n", "R-squared", Shortest(c->rSquared).c_str(),
                     agree.rSquared);
    } else if (set.certified) {
        std::fprintf(out, "\nthe certified values of the NIST data set %s are for degree %d, not "
                     "shown at degree %d\n", set.certified->dataset.c_str(),
                     set.certified->degree, degree);
    }

    if (!ListsPoints(set, listPoints)) {
        std::fprintf(out, "\nthe table of the %zu points is left out above %zu points; --points "
                     "prints it\n", n, kPointTableLimit);
        return;
    }
    std::fprintf(out, "\n%24s %24s %24s %24s\n", "x", "measured", "fitted", "residual");
    // Stops at the first write error, such as a full disk, instead of formatting the remaining
    // rows for nothing.
    for (size_t k = 0; k < n && !std::ferror(out); ++k) {
        std::fprintf(out, "%24s %24s %24s %24s\n", Shortest(set.x[k]).c_str(),
                     Shortest(set.y[k]).c_str(), Format(a.fitted[k]).c_str(),
                     Format(a.residuals[k]).c_str());
    }
}

// Keeps the same top-level keys for every fit and writes null where a part does not apply, so a
// script need not test whether a key exists. The table comes last and closes the object; a new
// section belongs before it and must end with a comma.
void WriteJson(std::FILE* out, const std::string& source, const DataSet& set, const Analysis& a,
               bool listPoints) {
    const int degree = a.degree;
    const std::string warning = ConditionWarning(a);
    std::fprintf(out, "{\n  \"source\": %s,\n  \"points\": %zu,\n  \"degree\": %d,\n",
                 JsonString(source).c_str(), set.x.size(), degree);
    // The name is null without a header row and a string with one. The temporary strings behind
    // c_str live until the end of the full statement, so the pointers stay valid during the call.
    std::fprintf(out, "  \"columns\": {\"x\": {\"column\": %zu, \"name\": %s}, \"y\": "
                 "{\"column\": %zu, \"name\": %s}},\n", set.xColumn,
                 set.header ? JsonString(set.xName).c_str() : "null", set.yColumn,
                 set.header ? JsonString(set.yName).c_str() : "null");
    std::fprintf(out, "  \"coefficients\": [\n");
    for (int j = 0; j <= degree; ++j) {
        // An undefined standard error becomes null. JSON allows no trailing comma, so the last
        // row, j == degree, goes without.
        std::fprintf(out, "    {\"power\": %d, \"estimate\": %s, \"standard_error\": %s}%s\n",
                     degree - j, JsonNumber(a.coefficients[j]).c_str(),
                     JsonNumber(a.standardErrors[j]).c_str(), j < degree ? "," : "");
    }
    std::fprintf(out, "  ],\n  \"residual_sd\": %s,\n  \"degrees_of_freedom\": %zu,\n"
                 "  \"r_squared\": %s,\n  \"condition_number\": %s,\n  \"expected_digits\": %d,\n"
                 "  \"warning\": %s,\n",
                 JsonNumber(a.residualSd).c_str(), a.freedom, JsonNumber(a.rSquared).c_str(),
                 JsonNumber(a.condition).c_str(), a.expectedDigits,
                 warning.empty() ? "null" : JsonString(warning).c_str());
    std::fprintf(out, "  \"zero_within_error\": [");
    // The separator comes before each element but the first, so an empty list yields a plain pair
    // of brackets.
    for (size_t i = 0; i < a.zeroWithinBound.size(); ++i) {
        std::fprintf(out, "%s%d", i > 0 ? ", " : "", a.zeroWithinBound[i]);
    }
    std::fprintf(out, "],\n");
    if (a.centred) {
        std::fprintf(out, "  \"centred\": {\n    \"centre\": %s,\n    \"scale\": %s,\n"
                     "    \"refinements\": %d,\n    \"coefficients\": [\n",
                     JsonNumber(a.centre).c_str(), JsonNumber(a.scale).c_str(),
                     a.refinements);
        for (int j = 0; j <= degree; ++j) {
            std::fprintf(out, "      {\"power\": %d, \"estimate\": %s}%s\n", degree - j,
                         JsonNumber(a.centredCoefficients[j]).c_str(), j < degree ? "," : "");
        }
        std::fprintf(out, "    ]\n  },\n");
    } else {
        std::fprintf(out, "  \"centred\": null,\n");
    }

    // Certified values for another degree give null here, just as if there were none; only the
    // text report mentions them.
    if (const Certified* c = CertifiedFor(set, a)) {
        std::fprintf(out, "  \"certified\": {\n    \"dataset\": %s,\n    \"coefficients\": [\n",
                     JsonString(c->dataset).c_str());
        const Agreement agree = CompareWithCertified(*c, a);
        for (int j = 0; j <= degree; ++j) {
            const int power = degree - j;
            std::fprintf(out, "      {\"power\": %d, \"estimate\": %s, \"estimate_digits\": %d, "
                         "\"standard_error\": %s, \"standard_error_digits\": %d}%s\n",
                         power, JsonShortest(c->estimates[power]).c_str(), agree.estimates[j],
                         JsonShortest(c->standardErrors[power]).c_str(), agree.standardErrors[j],
                         j < degree ? "," : "");
        }
        std::fprintf(out, "    ],\n    \"residual_sd\": %s,\n    \"residual_sd_digits\": %d,\n"
                     "    \"r_squared\": %s,\n    \"r_squared_digits\": %d\n  },\n",
                     JsonShortest(c->residualSd).c_str(), agree.residualSd,
                     JsonShortest(c->rSquared).c_str(), agree.rSquared);
    } else {
        std::fprintf(out, "  \"certified\": null,\n");
    }

    if (!ListsPoints(set, listPoints)) {
        // This exit skips the end of the function, so it has to close the object itself.
        std::fprintf(out, "  \"table\": null\n}\n");
        return;
    }
    std::fprintf(out, "  \"table\": [\n");
    const size_t n = set.x.size();
    // A write error ends the loop and leaves the array incomplete, but by then the output has
    // already failed. Comparing k + 1 with n avoids n - 1, which would wrap around for an unsigned
    // zero.
    for (size_t k = 0; k < n && !std::ferror(out); ++k) {
        std::fprintf(out, "    {\"x\": %s, \"measured\": %s, \"fitted\": %s, \"residual\": %s}%s\n",
                     JsonShortest(set.x[k]).c_str(), JsonShortest(set.y[k]).c_str(),
                     JsonNumber(a.fitted[k]).c_str(), JsonNumber(a.residuals[k]).c_str(),
                     k + 1 < n ? "," : "");
    }
    std::fprintf(out, "  ]\n}\n");
}
