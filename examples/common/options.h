// The command lines of the example programs, in the forms people type:
//   --degree 2   --degree=2   -d 2   -d2   -jp (flags together)
// "--" ends the options, and "-" is an argument (standard input), as is
// anything after "--". A value that an option needs is the next argument,
// whatever it looks like ("--degree -1" is refused by the degree, not
// taken for an option).
#ifndef VELKORA_EXAMPLES_COMMON_OPTIONS_H
#define VELKORA_EXAMPLES_COMMON_OPTIONS_H

#include <string>
#include <vector>

struct KnownOption {
    const char* name;   // the long form without "--": "degree"
    char letter;        // the short form, or 0 for none
    const char* value;  // the value's name in the help ("N"), null for a flag
    const char* help;   // one line or more; '\n' starts the next
};

struct GivenOption {
    const KnownOption* option;
    std::string value;  // "" for a flag
    std::string typed;  // as it was written ("-d", "--degree"), for messages
};

struct CommandLine {
    std::vector<GivenOption> options;  // in the order given
    std::vector<std::string> operands;
};

// Parses argv against the options it knows. On a mistake returns false with error set:
// "unknown option --degre", "--degree needs a value", "--json takes no value".
bool ParseCommandLine(int argc, char** argv, const std::vector<KnownOption>& known,
                      CommandLine& line, std::string& error);

// The help's list of the options, one a line and aligned:
//   "  -d, --degree N    the degree ..." and "  --               END".
std::string OptionsHelp(const std::vector<KnownOption>& known, const std::string& end);

#endif  // VELKORA_EXAMPLES_COMMON_OPTIONS_H
