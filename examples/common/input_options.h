// The options that say how an input file is written, shared by the programs
// that read one (fit, det_rank): --separator and --decimal-comma, and the
// paragraph of their help about the forms of input they read.
#ifndef VELKORA_EXAMPLES_COMMON_INPUT_OPTIONS_H
#define VELKORA_EXAMPLES_COMMON_INPUT_OPTIONS_H

#include <string>

#include "options.h"
#include "table.h"

inline constexpr KnownOption kSeparatorOption = {
    "separator", 't', "SEP",
    "the fields' separator: blanks, comma, semicolon or tab\n(default: found in the file)"};
inline constexpr KnownOption kDecimalCommaOption = {
    "decimal-comma", 0, nullptr,
    "a comma in a number is its decimal point (2,5 is\n2.5); the fields are then not "
    "separated by commas"};

inline constexpr const char* kInputHelp =
    "The fields of a line are separated by\n"
    "blanks, or by commas, semicolons or tabs, as the file's first line shows\n"
    "(--separator says which); a field may be quoted (\"2.5\"). With semicolons\n"
    "or tabs a number may have a decimal comma (2,5). A first line without a\n"
    "number is a header row of names. Lines may end in LF, CR LF or CR; a UTF-8\n"
    "byte-order mark is passed over (UTF-16 text is refused).\n";

// Applies given to format when it is --separator or --decimal-comma and
// returns true; error is then set when its value is no separator. False for
// any other option.
bool ApplyInputOption(const GivenOption& given, InputFormat& format, std::string& error);

#endif  // VELKORA_EXAMPLES_COMMON_INPUT_OPTIONS_H
