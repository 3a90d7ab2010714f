// check_format: says whether a file is well-formed XML or valid JSON, so that
// the tests of the programs need nothing installed to check what they wrote.
//
//   check_format xml|json FILE
//
// Exit 0 when it is; otherwise 1, with the offset and what was wrong.
// XML: UTF-8 text of the characters XML allows (no control characters but
// tab, line feed and carriage return), one root element, properly nested and
// closed tags, quoted attributes
// without duplicates, the predefined and numeric character references,
// comments, processing instructions; no DTD. JSON: the whole grammar
// (objects, arrays, strings with escapes, numbers, true, false, null).
#include <cctype>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

// Thrown at the first problem and caught only in main, so the checking functions return nothing
// and simply unwind however deep they are nested. The offset counts bytes from 0.
struct Failure {
    size_t at;
    std::string what;
};

// A cursor over the text that only moves forward. Both grammars are checked by recursive descent
// on one shared Reader: each function starts at the current position and leaves it just past what
// it accepted.
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    [[noreturn]] void Fail(const std::string& what) const { throw Failure{i_, what}; }
    bool AtEnd() const { return i_ >= s_.size(); }
    // Past the end this gives '\0', which is no blank, digit, quote or name character, so the
    // loops that scan those stop there without testing AtEnd.
    char Peek(size_t ahead = 0) const { return i_ + ahead < s_.size() ? s_[i_ + ahead] : '\0'; }
    // Because it fails at the end of the text, a loop that calls it until some delimiter turns up
    // cannot run forever on a truncated file.
    char Next() {
        if (AtEnd()) Fail("unexpected end");
        return s_[i_++];
    }
    // On a mismatch the position stays put, so callers can try alternatives one after another. It
    // matches a prefix, not a whole token: after "true" in "truex" the "x" is left for the caller
    // to refuse.
    bool Take(const std::string& word) {
        if (s_.compare(i_, word.size(), word) != 0) return false;
        i_ += word.size();
        return true;
    }
    void Expect(const std::string& word) {
        if (!Take(word)) Fail("expected \"" + word + "\"");
    }
    void SkipSpace() {
        while (!AtEnd() && (Peek() == ' ' || Peek() == '\t' || Peek() == '\n' || Peek() == '\r'))
            ++i_;
    }
    // Everything up to end, which is consumed.
    void SkipPast(const std::string& end) {
        // The search starts after the opening mark, which callers have already taken. "<!-->" is
        // therefore not a complete comment: only ">" remains, and "-->" is not found in it.
        const size_t found = s_.find(end, i_);
        if (found == std::string::npos) Fail("missing \"" + end + "\"");
        i_ = found + end.size();
    }

private:
    // Held by reference, so the text must outlive the Reader.
    const std::string& s_;
    // Never exceeds s_.size(), which Take relies on: compare throws std::out_of_range for a start
    // beyond the end.
    size_t i_ = 0;
};

// --- XML -----------------------------------------------------------------

bool NameStart(char c) {
    // Bytes from 0x80 up are parts of multi-byte characters. They are accepted one at a time,
    // since Xml has checked the encoding before any name is read.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' ||
           static_cast<unsigned char>(c) >= 0x80;
}
bool NameChar(char c) { return NameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; }

std::string XmlName(Reader& r) {
    if (!NameStart(r.Peek())) r.Fail("expected a name");
    std::string name;
    while (NameChar(r.Peek())) name += r.Next();
    return name;
}

void XmlReference(Reader& r) {
    r.Expect("&");
    // "#x" has to be tried before "#", which would also match "&#x41;" and then stumble over the
    // "x".
    if (r.Take("#x")) {
        if (!std::isxdigit(static_cast<unsigned char>(r.Peek()))) r.Fail("bad character reference");
        while (std::isxdigit(static_cast<unsigned char>(r.Peek()))) r.Next();
    } else if (r.Take("#")) {
        if (!std::isdigit(static_cast<unsigned char>(r.Peek()))) r.Fail("bad character reference");
        while (std::isdigit(static_cast<unsigned char>(r.Peek()))) r.Next();
    } else {
        const std::string name = XmlName(r);
        if (name != "lt" && name != "gt" && name != "amp" && name != "quot" && name != "apos")
            r.Fail("undefined entity &" + name + ";");
    }
    r.Expect(";");
}

// Comments, processing instructions and blanks, where markup may stand.
void XmlMisc(Reader& r) {
    for (;;) {
        r.SkipSpace();
        if (r.Take("<!--")) {
            r.SkipPast("-->");
        } else if (r.Take("<?")) {
            r.SkipPast("?>");
        } else {
            return;
        }
    }
}

void XmlElement(Reader& r) {
    r.Expect("<");
    const std::string name = XmlName(r);
    std::set<std::string> attributes;
    for (;;) {
        // Noted before the blanks are skipped, because a blank is required before an attribute but
        // not before ">" or "/>". So <a b="1"c="2"> is refused while <a b="1"> passes.
        const bool spaced = r.Peek() == ' ' || r.Peek() == '\t' || r.Peek() == '\n' ||
                            r.Peek() == '\r';
        r.SkipSpace();
        if (r.Take("/>")) return;
        if (r.Take(">")) break;
        if (!spaced) r.Fail("expected a blank before an attribute");
        const std::string attribute = XmlName(r);
        if (!attributes.insert(attribute).second) r.Fail("attribute " + attribute + " twice");
        r.SkipSpace();
        r.Expect("=");
        r.SkipSpace();
        const char quote = r.Next();
        if (quote != '"' && quote != '\'') r.Fail("attribute value not quoted");
        // Only the quote that opened the value closes it, so the other kind may stand inside, as
        // in a='say "hi"'. At the end of the text Next fails.
        while (r.Peek() != quote) {
            if (r.Peek() == '<') r.Fail("'<' in an attribute value");
            if (r.Peek() == '&') {
                XmlReference(r);
            } else {
                r.Next();
            }
        }
        r.Next();
    }
    for (;;) {
        if (r.AtEnd()) r.Fail("element " + name + " not closed");
        // The longer marks come before the bare '<' below, which would otherwise send them to
        // XmlElement to fail there for want of a name.
        if (r.Take("</")) {
            if (XmlName(r) != name) r.Fail("end tag does not match <" + name + ">");
            r.SkipSpace();
            r.Expect(">");
            return;
        }
        if (r.Take("<!--")) {
            r.SkipPast("-->");
        } else if (r.Take("<![CDATA[")) {
            r.SkipPast("]]>");
        } else if (r.Take("<?")) {
            r.SkipPast("?>");
        } else if (r.Peek() == '<') {
            XmlElement(r);
        } else if (r.Peek() == '&') {
            XmlReference(r);
        } else {
            r.Next();
        }
    }
}

// The length of the UTF-8 sequence of a character XML allows at text[i], or 0.
size_t XmlCharacter(const std::string& text, size_t i) {
    // Reads past the end give 0, which is no continuation byte, so a sequence cut off by the end
    // of the text is refused below.
    const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    const unsigned lead = byte(i);
    if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    size_t length = 0;
    unsigned code = 0;
    // 0xC0 and 0xC1 could only start overlong forms, and 0xF5 and up would exceed 0x10FFFF. Those
    // and stray continuation bytes return 0.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07;
    } else {
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        // Each continuation byte adds six bits. For E2 82 AC the code goes from 2 to 0x82 to
        // 0x20AC.
        code = (code << 6) | (byte(i + k) & 0x3F);
    }
    // Indexed by length: the lowest code that needs that many bytes. E0 80 80 decodes to 0, below
    // 0x800, and is refused as overlong.
    const unsigned smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool allowed = code >= smallest[length] && code <= 0x10FFFF &&
                         !(code >= 0xD800 && code <= 0xDFFF) && code != 0xFFFE && code != 0xFFFF;
    return allowed ? length : 0;
}

void Xml(Reader& r, const std::string& text) {
    // The whole text is checked before parsing, so the skipped insides of comments and CDATA are
    // covered too. The Reader is still at 0 here, hence the Failure built with i instead of a call
    // to Fail.
    for (size_t i = 0; i < text.size();) {
        const size_t length = XmlCharacter(text, i);
        if (length == 0) throw Failure{i, "a byte that is no character XML allows"};
        i += length;
    }
    XmlMisc(r);
    if (r.Take("<!DOCTYPE")) r.Fail("a DTD is not checked");
    XmlElement(r);
    XmlMisc(r);
    if (!r.AtEnd()) r.Fail("content after the root element");
}

// --- JSON ----------------------------------------------------------------

void JsonValue(Reader& r, int depth);

void JsonString(Reader& r) {
    r.Expect("\"");
    for (;;) {
        const char c = r.Next();
        if (c == '"') return;
        if (static_cast<unsigned char>(c) < 0x20) r.Fail("control character in a string");
        if (c != '\\') continue;
        const char e = r.Next();
        if (e == 'u') {
            // Exactly four hex digits are consumed; what follows is ordinary string content again.
            for (int k = 0; k < 4; ++k) {
                if (!std::isxdigit(static_cast<unsigned char>(r.Next()))) r.Fail("bad \\u escape");
            }
        } else if (std::string("\"\\/bfnrt").find(e) == std::string::npos) {
            r.Fail("bad escape");
        }
    }
}

void Digits(Reader& r) {
    if (!std::isdigit(static_cast<unsigned char>(r.Peek()))) r.Fail("expected a digit");
    while (std::isdigit(static_cast<unsigned char>(r.Peek()))) r.Next();
}

void JsonNumber(Reader& r) {
    r.Take("-");
    // A leading zero stands alone. In "01" the number ends after "0", and the caller then refuses
    // the "1" at byte 1.
    if (!r.Take("0")) Digits(r);
    if (r.Take(".")) Digits(r);
    if (r.Peek() == 'e' || r.Peek() == 'E') {
        r.Next();
        if (r.Peek() == '+' || r.Peek() == '-') r.Next();
        Digits(r);
    }
}

void JsonValue(Reader& r, int depth) {
    // Bounds the recursion, and with it the stack. The outermost value has depth 0, so 201 nested
    // arrays pass and the 202nd fails.
    if (depth > 200) r.Fail("nested too deeply");
    r.SkipSpace();
    const char c = r.Peek();
    if (c == '{' || c == '[') {
        const char close = c == '{' ? '}' : ']';
        r.Next();
        r.SkipSpace();
        // An empty object or array is accepted only here. After a comma the loop demands another
        // member, so "[1,]" fails at byte 3 with "expected a value".
        if (r.Take(std::string(1, close))) return;
        for (;;) {
            r.SkipSpace();
            if (c == '{') {
                JsonString(r);
                r.SkipSpace();
                r.Expect(":");
            }
            JsonValue(r, depth + 1);
            r.SkipSpace();
            if (r.Take(std::string(1, close))) return;
            r.Expect(",");
        }
    } else if (c == '"') {
        JsonString(r);
    } else if (c == '-' || std::isdigit(static_cast<unsigned char>(c))) {
        JsonNumber(r);
    } else if (!r.Take("true") && !r.Take("false") && !r.Take("null")) {
        // An empty or all-blank file ends up here too, as Peek gives '\0'.
        r.Fail("expected a value");
    }
}

void Json(Reader& r) {
    JsonValue(r, 0);
    r.SkipSpace();
    if (!r.AtEnd()) r.Fail("content after the value");
}

}  // namespace

int main(int argc, char** argv) {
    // With a wrong argument count kind stays empty and takes the usage exit, so argv[2] is only
    // read when it exists.
    const std::string kind = argc == 3 ? argv[1] : "";
    if (kind != "xml" && kind != "json") {
        std::fprintf(stderr, "usage: check_format xml|json FILE\n");
        return 2;
    }
    // Binary mode avoids newline translation, so reported offsets match the bytes in the file.
    std::ifstream file(argv[2], std::ios::binary);
    if (!file) {
        std::fprintf(stderr, "check_format: cannot open %s\n", argv[2]);
        return 1;
    }
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    Reader reader(text);
    try {
        if (kind == "xml") {
            Xml(reader, text);
        } else {
            Json(reader);
        }
    } catch (const Failure& failure) {
        std::fprintf(stderr, "check_format: %s: not well-formed %s at byte %zu: %s\n", argv[2],
                     kind.c_str(), failure.at, failure.what.c_str());
        return 1;
    }
    return 0;
}
