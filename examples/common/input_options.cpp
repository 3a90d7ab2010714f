#include "input_options.h"

#include <cstring>

bool ApplyInputOption(const GivenOption& given, InputFormat& format, std::string& error) {
    if (std::strcmp(given.option->name, kDecimalCommaOption.name) == 0) {
        format.decimalComma = true;
        return true;
    }
    if (std::strcmp(given.option->name, kSeparatorOption.name) != 0) return false;
    format.separator = SeparatorNamed(given.value);
    if (!format.separator) {
        error = given.typed + " must be blanks, comma, semicolon or tab, got \"" + given.value +
                "\"";
    }
    return true;
}
