// The fit's report: as text for people, as JSON for scripts.
#ifndef VELKORA_EXAMPLES_FIT_REPORT_H
#define VELKORA_EXAMPLES_FIT_REPORT_H

#include <cstddef>
#include <cstdio>
#include <string>

#include "analysis.h"
#include "points.h"

// Above this many points the per-point table is left out unless asked for.
constexpr size_t kPointTableLimit = 1000;

// Fewer significant digits than this, as the condition number predicts them,
// earn a warning.
constexpr int kTrustedDigits = 6;

// The warning about conditioning, or "" when the fit keeps enough digits;
// the note is its short form for the plot.
std::string ConditionWarning(const Analysis& analysis);
std::string ConditionNote(const Analysis& analysis);

// listPoints: print the per-point table whatever the number of points.
void WriteReport(std::FILE* out, const std::string& source, const DataSet& set,
                 const Analysis& analysis, bool listPoints);
void WriteJson(std::FILE* out, const std::string& source, const DataSet& set,
               const Analysis& analysis, bool listPoints);

#endif  // VELKORA_EXAMPLES_FIT_REPORT_H
