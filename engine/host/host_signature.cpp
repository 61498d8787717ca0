#include "engine/host/host_signature.h"

namespace eng {
namespace {

constexpr std::string_view STRING_CODE = "Ljava/lang/String;";

// Reads one type code at the front of `rest` and removes it; false names the problem.
bool takeType(std::string_view& rest, HostType& type, std::string& problem) {
    if (rest.empty()) {
        problem = "a type code is missing";
        return false;
    }
    switch (rest.front()) {
        case 'I':
            type = HOST_TYPE_INT;
            rest.remove_prefix(1);
            return true;
        case 'Z':
            type = HOST_TYPE_BOOL;
            rest.remove_prefix(1);
            return true;
        // Accepted here because this function also reads the result; the caller refuses it among
        // the arguments.
        case 'V':
            type = HOST_TYPE_VOID;
            rest.remove_prefix(1);
            return true;
        case 'L': {
            // A class code runs up to and including its ';', so the search must succeed before the
            // code can be cut out.
            std::size_t end = rest.find(';');
            if (end == std::string_view::npos) {
                problem = "a class type has no closing ';'";
                return false;
            }
            std::string_view code = rest.substr(0, end + 1);
            if (code != STRING_CODE) {
                problem = "class type " + std::string(code) + " is not carried by the bridge";
                return false;
            }
            type = HOST_TYPE_STRING;
            rest.remove_prefix(code.size());
            return true;
        }
        default:
            problem = std::string("type code '") + rest.front() + "' is not carried by the bridge";
            return false;
    }
}

}  // namespace

bool parseHostSignature(std::string_view text, HostSignature& signature, std::string& problem) {
    std::string_view rest = text;
    if (rest.empty() || rest.front() != '(') {
        problem = "a signature starts with '('";
        return false;
    }
    rest.remove_prefix(1);
    // Filled apart from the output, so a failure halfway leaves the caller's `signature`
    // untouched.
    HostSignature parsed;
    while (!rest.empty() && rest.front() != ')') {
        HostType type = HOST_TYPE_VOID;
        if (!takeType(rest, type, problem)) {
            return false;
        }
        if (type == HOST_TYPE_VOID) {
            problem = "'V' cannot be an argument";
            return false;
        }
        parsed.arguments.push_back(type);
    }
    // The loop stops at ')' or at the end of the text; "(I" ends here with nothing left.
    if (rest.empty()) {
        problem = "the argument list has no closing ')'";
        return false;
    }
    rest.remove_prefix(1);
    if (!takeType(rest, parsed.result, problem)) {
        return false;
    }
    // "()VI" fails here: V is taken as the result and "I" remains.
    if (!rest.empty()) {
        problem = "text follows the result type";
        return false;
    }
    signature = std::move(parsed);
    return true;
}

HostType hostTypeOf(const HostValue& value) {
    if (std::holds_alternative<std::int32_t>(value)) {
        return HOST_TYPE_INT;
    }
    // The variant has three alternatives, so what is neither integer nor boolean is a string. A
    // new alternative would need its own test here.
    return std::holds_alternative<bool>(value) ? HOST_TYPE_BOOL : HOST_TYPE_STRING;
}

std::string_view hostTypeCode(HostType type) {
    switch (type) {
        case HOST_TYPE_INT:
            return "I";
        case HOST_TYPE_BOOL:
            return "Z";
        case HOST_TYPE_STRING:
            return STRING_CODE;
        case HOST_TYPE_VOID:
            break;
    }
    return "V";
}

}  // namespace eng
