#include "options.h"

#include <algorithm>
#include <cstring>

namespace {

const OptionSpec* Named(const std::vector<OptionSpec>& specs, const std::string& name) {
    for (const OptionSpec& spec : specs) {
        if (name == spec.name) return &spec;
    }
    return nullptr;
}

const OptionSpec* Lettered(const std::vector<OptionSpec>& specs, char letter) {
    for (const OptionSpec& spec : specs) {
        if (spec.letter != 0 && spec.letter == letter) return &spec;
    }
    return nullptr;
}

// "-d, --degree N" as the help shows it.
std::string Form(const OptionSpec& spec) {
    std::string form = spec.letter != 0 ? std::string("-") + spec.letter + ", " : "    ";
    form += std::string("--") + spec.name;
    if (spec.value != nullptr) form += std::string(" ") + spec.value;
    return form;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, const std::vector<OptionSpec>& specs,
                      CommandLine& line, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
            line.operands.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg[1] == '-') {
            const std::size_t equals = arg.find('=');
            const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos
                                                                                : equals - 2);
            const OptionSpec* spec = Named(specs, name);
            const std::string typed = "--" + name;
            if (spec == nullptr) {
                error = "unknown option " + typed;
                return false;
            }
            if (spec->value == nullptr) {
                if (equals != std::string::npos) {
                    error = typed + " takes no value, got \"" + arg.substr(equals + 1) + "\"";
                    return false;
                }
                line.options.push_back({spec, "", typed});
            } else if (equals != std::string::npos) {
                line.options.push_back({spec, arg.substr(equals + 1), typed});
            } else if (i + 1 < argc) {
                line.options.push_back({spec, argv[++i], typed});
            } else {
                error = typed + " needs a value";
                return false;
            }
            continue;
        }
        // Short forms: flags may share one argument (-jp); an option with a
        // value takes the rest of it (-d2) or the next argument (-d 2).
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const OptionSpec* spec = Lettered(specs, arg[k]);
            const std::string typed = std::string("-") + arg[k];
            if (spec == nullptr) {
                error = "unknown option " + typed + (k > 1 ? " in " + arg : "");
                return false;
            }
            if (spec->value == nullptr) {
                line.options.push_back({spec, "", typed});
                continue;
            }
            if (k + 1 < arg.size()) {
                line.options.push_back({spec, arg.substr(k + 1), typed});
            } else if (i + 1 < argc) {
                line.options.push_back({spec, argv[++i], typed});
            } else {
                error = typed + " needs a value";
                return false;
            }
            break;
        }
    }
    return true;
}

std::string OptionsHelp(const std::vector<OptionSpec>& specs, const std::string& end) {
    std::size_t width = 2;  // "--"
    for (const OptionSpec& spec : specs) width = std::max(width, Form(spec).size());
    const std::string indent(2 + width + 2, ' ');
    std::string help;
    for (const OptionSpec& spec : specs) {
        const std::string form = Form(spec);
        help += "  " + form + std::string(width - form.size() + 2, ' ');
        for (const char* text = spec.help; *text != '\0'; ++text) {
            help += *text;
            if (*text == '\n') help += indent;
        }
        help += '\n';
    }
    help += "  --" + std::string(width, ' ') + end + "\n";
    return help;
}
