#include "fuzz/replay/mutator.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <string_view>

namespace fuzz {

namespace {

// Characters that change how a JSON text is structured or read.
constexpr std::string_view STRUCTURAL = "{}[]\":,-+.0123456789eE \\tfnu";

// Values at the edges of what the loaders accept: 32-bit limits and one past them, numbers that
// overflow a double or a float, strings with escapes that decode to awkward text.
constexpr std::array<std::string_view, 24> EDGE_TOKENS = {
    "0",           "-1",           "2147483647", "2147483648",
    "-2147483648", "-2147483649",  "4294967295", "9223372036854775808",
    "-0",          "0.5",          "1e38",       "3.5e38",
    "1e309",       "-1e309",       "1e-320",     "null",
    "true",        "false",        "\"\"",       "\"\\u0000\"",
    "\"\\ud800\"", "\"\xff\xfe\"", "[]",         "{}",
};

// Blind to coverage, most byte edits only exercise the parser's error paths, so the edits that
// keep a JSON text valid (and reach the loader behind the parser) come up more often.
enum Edit {
    EDIT_FLIP_BIT,
    EDIT_SET_BYTE,
    EDIT_SET_STRUCTURAL,
    EDIT_ERASE,
    EDIT_DUPLICATE,
    EDIT_INSERT_TOKEN,
    EDIT_SPLICE,
    EDIT_TRUNCATE,
    EDIT_REPEAT,
    EDIT_REPLACE_SCALAR,
    EDIT_SWAP_VALUE,
    EDIT_NEST,
};

constexpr std::array<Edit, 20> EDIT_CHOICES = {
    EDIT_FLIP_BIT,       EDIT_SET_BYTE,       EDIT_SET_STRUCTURAL, EDIT_ERASE,
    EDIT_DUPLICATE,      EDIT_INSERT_TOKEN,   EDIT_SPLICE,         EDIT_TRUNCATE,
    EDIT_REPEAT,         EDIT_REPLACE_SCALAR, EDIT_REPLACE_SCALAR, EDIT_REPLACE_SCALAR,
    EDIT_REPLACE_SCALAR, EDIT_REPLACE_SCALAR, EDIT_SWAP_VALUE,     EDIT_SWAP_VALUE,
    EDIT_SWAP_VALUE,     EDIT_NEST,           EDIT_NEST,           EDIT_NEST,
};

// Past this size an edit only shrinks the input, so repeats cannot grow it without bound.
constexpr std::size_t MAX_SIZE = 1 << 20;

struct Span {
    std::size_t begin = 0;
    std::size_t end = 0;
    // A string followed by ':'.
    bool isKey = false;
};

// Where a text's JSON values are, as far as its brackets and quotes tell, whether or not the
// whole text is valid.
struct Values {
    std::vector<Span> scalars;
    std::vector<Span> brackets;
};

bool isScalarChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '+' || c == '.';
}

Values findValues(const std::string& text) {
    Values values;
    std::vector<std::size_t> open;
    std::size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '"') {
            std::size_t end = i + 1;
            while (end < text.size() && text[end] != '"') {
                end += text[end] == '\\' ? 2 : 1;
            }
            end = std::min(end + 1, text.size());
            std::size_t next = text.find_first_not_of(" \t\r\n", end);
            values.scalars.push_back({i, end, next != std::string::npos && text[next] == ':'});
            i = end;
        } else if (isScalarChar(c)) {
            std::size_t end = i;
            while (end < text.size() && isScalarChar(text[end])) {
                ++end;
            }
            values.scalars.push_back({i, end, false});
            i = end;
        } else {
            if (c == '{' || c == '[') {
                open.push_back(i);
            } else if ((c == '}' || c == ']') && !open.empty()) {
                values.brackets.push_back({open.back(), i + 1, false});
                open.pop_back();
            }
            ++i;
        }
    }
    return values;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    c = char(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

}  // namespace

Mutator::Mutator(std::uint64_t seed, std::vector<std::string> tokens)
    : state_(seed), tokens_(std::move(tokens)) {
    for (std::string_view edge : EDGE_TOKENS) {
        tokens_.emplace_back(edge);
    }
}

// SplitMix64: small, fast and the same everywhere, unlike the standard distributions.
std::uint64_t Mutator::next() {
    std::uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
}

std::size_t Mutator::below(std::size_t bound) {
    return std::size_t(next() % bound);
}

const std::string& Mutator::token() {
    return tokens_[below(tokens_.size())];
}

std::string Mutator::mutate(const std::string& base, const std::string& other) {
    std::string text = base;
    std::size_t edits = below(3) == 0 ? 2 + below(3) : 1;
    for (std::size_t i = 0; i < edits; ++i) {
        edit(text, other);
    }
    return text;
}

void Mutator::edit(std::string& text, const std::string& other) {
    Edit kind = EDIT_CHOICES[below(EDIT_CHOICES.size())];
    if (text.empty() && kind != EDIT_SPLICE) {
        kind = EDIT_INSERT_TOKEN;
    }
    if (text.size() > MAX_SIZE) {
        kind = EDIT_TRUNCATE;
    }
    std::size_t at = text.empty() ? 0 : below(text.size());
    switch (kind) {
        case EDIT_FLIP_BIT:
            text[at] = char(text[at] ^ (1 << below(8)));
            break;
        case EDIT_SET_BYTE:
            text[at] = char(below(256));
            break;
        case EDIT_SET_STRUCTURAL:
            text[at] = STRUCTURAL[below(STRUCTURAL.size())];
            break;
        case EDIT_ERASE:
            text.erase(at, 1 + below(std::min<std::size_t>(32, text.size() - at)));
            break;
        case EDIT_DUPLICATE: {
            std::string part = text.substr(at, 1 + below(64));
            text.insert(below(text.size() + 1), part);
            break;
        }
        case EDIT_INSERT_TOKEN:
            text.insert(text.empty() ? 0 : below(text.size() + 1), token());
            break;
        case EDIT_SPLICE: {
            std::size_t cut = other.empty() ? 0 : below(other.size());
            text = text.substr(0, at) + other.substr(cut);
            break;
        }
        case EDIT_TRUNCATE:
            text.resize(std::min(at, MAX_SIZE / 2));
            break;
        case EDIT_REPEAT: {
            // A short piece many times over: "[[[[", "\"a\":1,\"a\":1," and the like.
            std::string part = text.substr(at, 1 + below(16));
            std::size_t times = 2 + below(below(16) == 0 ? 20000 : 64);
            std::string repeated;
            repeated.reserve(part.size() * times);
            for (std::size_t i = 0; i < times; ++i) {
                repeated += part;
            }
            text.insert(at, repeated);
            break;
        }
        case EDIT_REPLACE_SCALAR: {
            // A value becomes any token; a member name only another string.
            std::vector<Span> scalars = findValues(text).scalars;
            if (scalars.empty()) {
                text.insert(at, token());
                break;
            }
            const Span& span = scalars[below(scalars.size())];
            const std::string* replacement = &token();
            for (int tries = 0; span.isKey && (*replacement)[0] != '"' && tries < 8; ++tries) {
                replacement = &token();
            }
            text.replace(span.begin, span.end - span.begin, *replacement);
            break;
        }
        case EDIT_SWAP_VALUE: {
            // A bracketed value takes the place of another, from this text or the other one.
            std::vector<Span> here = findValues(text).brackets;
            const std::string& source = below(2) ? other : text;
            std::vector<Span> there = findValues(source).brackets;
            if (here.empty() || there.empty()) {
                text.insert(at, token());
                break;
            }
            const Span& from = there[below(there.size())];
            const Span& to = here[below(here.size())];
            std::string value = source.substr(from.begin, from.end - from.begin);
            text.replace(to.begin, to.end - to.begin, value);
            break;
        }
        case EDIT_NEST: {
            // A bracketed value holding another one, [outer ... [inner] ...], becomes the outer
            // value nested in itself many times with the inner one at the bottom: deep nesting
            // that stays valid JSON, so that it reaches the code behind the parser.
            std::vector<Span> brackets = findValues(text).brackets;
            const Span* outer = brackets.empty() ? nullptr : &brackets[below(brackets.size())];
            std::vector<const Span*> inside;
            for (const Span& span : brackets) {
                if (outer && span.begin > outer->begin && span.end < outer->end) {
                    inside.push_back(&span);
                }
            }
            if (inside.empty()) {
                text.insert(at, token());
                break;
            }
            const Span& inner = *inside[below(inside.size())];
            std::string head = text.substr(outer->begin, inner.begin - outer->begin);
            std::string tail = text.substr(inner.end, outer->end - inner.end);
            std::size_t times = 2 + below(below(8) == 0 ? 20000 : 16);
            times = std::min(times, MAX_SIZE / (head.size() + tail.size()));
            std::string nested = text.substr(0, outer->begin);
            for (std::size_t i = 0; i < times; ++i) {
                nested += head;
            }
            nested += text.substr(inner.begin, inner.end - inner.begin);
            for (std::size_t i = 0; i < times; ++i) {
                nested += tail;
            }
            text = nested + text.substr(outer->end);
            break;
        }
    }
}

std::vector<std::string> readDictionary(const std::string& path) {
    std::vector<std::string> tokens;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        std::size_t open = line.find('"');
        std::size_t close = line.rfind('"');
        if (line.empty() || line[0] == '#' || open == std::string::npos || close <= open) {
            continue;
        }
        std::string token;
        for (std::size_t i = open + 1; i < close; ++i) {
            if (line[i] != '\\' || i + 1 >= close) {
                token += line[i];
            } else if (line[i + 1] == 'x' && i + 3 < close && hexDigit(line[i + 2]) >= 0 &&
                       hexDigit(line[i + 3]) >= 0) {
                token += char(hexDigit(line[i + 2]) * 16 + hexDigit(line[i + 3]));
                i += 3;
            } else {
                token += line[i + 1];
                i += 1;
            }
        }
        tokens.push_back(token);
    }
    return tokens;
}

}  // namespace fuzz
