#include "options.h"

#include <algorithm>

namespace {

const KnownOption* Named(const std::vector<KnownOption>& known, const std::string& name) {
    for (const KnownOption& option : known) {
        if (name == option.name) return &option;
    }
    return nullptr;
}

const KnownOption* Lettered(const std::vector<KnownOption>& known, char letter) {
    for (const KnownOption& option : known) {
        if (option.letter != 0 && option.letter == letter) return &option;
    }
    return nullptr;
}

// "-d, --degree N" as the help shows it.
std::string Form(const KnownOption& option) {
    std::string form = option.letter != 0 ? std::string("-") + option.letter + ", " : "    ";
    form += std::string("--") + option.name;
    if (option.value != nullptr) form += std::string(" ") + option.value;
    return form;
}

}  // namespace

bool ParseCommandLine(int argc, char** argv, const std::vector<KnownOption>& known,
                      CommandLine& line, std::string& error) {
    bool optionsEnded = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Gives option, typed as typed, its value: the text attached to it in
        // this argument when there is some, else the next argument; false,
        // with error set, when there is neither.
        const auto withValue = [&](const KnownOption* option, const std::string& typed, bool attached,
                                   const std::string& text) {
            if (attached) {
                line.options.push_back({option, text, typed});
            } else if (i + 1 < argc) {
                line.options.push_back({option, argv[++i], typed});
            } else {
                error = typed + " needs a value";
                return false;
            }
            return true;
        };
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
            const KnownOption* option = Named(known, name);
            const std::string typed = "--" + name;
            if (option == nullptr) {
                error = "unknown option " + typed;
                return false;
            }
            if (option->value == nullptr) {
                if (equals != std::string::npos) {
                    error = typed + " takes no value, got \"" + arg.substr(equals + 1) + "\"";
                    return false;
                }
                line.options.push_back({option, "", typed});
            } else if (!withValue(option, typed, equals != std::string::npos,
                                  equals != std::string::npos ? arg.substr(equals + 1) : std::string())) {
                return false;
            }
            continue;
        }
        // Short forms: flags may share one argument (-jp); an option with a
        // value takes the rest of it (-d2) or the next argument (-d 2).
        for (std::size_t k = 1; k < arg.size(); ++k) {
            const KnownOption* option = Lettered(known, arg[k]);
            const std::string typed = std::string("-") + arg[k];
            if (option == nullptr) {
                error = "unknown option " + typed + (k > 1 ? " in " + arg : "");
                return false;
            }
            if (option->value == nullptr) {
                line.options.push_back({option, "", typed});
                continue;
            }
            if (!withValue(option, typed, k + 1 < arg.size(), arg.substr(k + 1))) return false;
            break;
        }
    }
    return true;
}

std::string OptionsHelp(const std::vector<KnownOption>& known, const std::string& end) {
    std::size_t width = 2;  // "--"
    for (const KnownOption& option : known) width = std::max(width, Form(option).size());
    const std::string indent(2 + width + 2, ' ');
    std::string help;
    for (const KnownOption& option : known) {
        const std::string form = Form(option);
        help += "  " + form + std::string(width - form.size() + 2, ' ');
        for (const char* text = option.help; *text != '\0'; ++text) {
            help += *text;
            if (*text == '\n') help += indent;
        }
        help += '\n';
    }
    help += "  --" + std::string(width, ' ') + end + "\n";
    return help;
}
