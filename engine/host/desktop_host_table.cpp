/*
 * Answers host calls from a two-level table: class name first, then the pair of method name and
 * signature text. Registration parses the signature once and stores the parsed form beside the
 * handler. A call then finds the entry, compares the result kind and the argument types with that
 * form, runs the handler and checks the type of its answer.
 */
#include "engine/host/desktop_host_table.h"

#include "engine/core/log.h"

namespace eng {
namespace {

// "(I, Z)" as the arguments were given, for the log.
std::string argumentCodes(std::span<const HostValue> args) {
    // The codes are joined without a separator: an integer and a boolean give "(IZ)".
    std::string codes = "(";
    for (const HostValue& arg : args) {
        codes += hostTypeCode(hostTypeOf(arg));
    }
    return codes + ")";
}

}  // namespace

bool DesktopHostTable::add(std::string className, std::string name, std::string signature,
                           HostHandler handler) {
    HostSignature parsed;
    std::string problem;
    if (!parseHostSignature(signature, parsed, problem)) {
        logf("host table: %s.%s%s not registered: %s", className.c_str(), name.c_str(),
             signature.c_str(), problem.c_str());
        return false;
    }
    if (!handler) {
        logf("host table: %s.%s%s not registered: no handler", className.c_str(), name.c_str(),
             signature.c_str());
        return false;
    }
    // Reached only after both checks, because `classes_[...]` creates the class when it is new,
    // and a refused method must not leave an empty class behind.
    classes_[std::move(className)].insert_or_assign(
        MethodKey{std::move(name), std::move(signature)},
        Entry{std::move(parsed), std::move(handler)});
    return true;
}

bool DesktopHostTable::call(const HostMethod& method, std::span<const HostValue> args,
                            HostType callType, HostValue& result) {
    auto owner = classes_.find(method.className);
    if (owner == classes_.end()) {
        logHostCallFailure(method, "no such class");
        return false;
    }
    auto found =
        owner->second.find(MethodKey{std::string(method.name), std::string(method.signature)});
    if (found == owner->second.end()) {
        // Parsed again only to choose the log reason; the result is discarded.
        HostSignature unused;
        std::string problem;
        bool wellFormed = parseHostSignature(method.signature, unused, problem);
        logHostCallFailure(method,
                           wellFormed ? "no such method" : "malformed signature: " + problem);
        return false;
    }
    const Entry& entry = found->second;
    if (entry.signature.result != callType) {
        logHostCallFailure(method,
                           "called for a result of type " + std::string(hostTypeCode(callType)));
        return false;
    }
    // Starting from the size comparison keeps the loop from indexing past the shorter list.
    bool argsMatch = args.size() == entry.signature.arguments.size();
    for (std::size_t i = 0; argsMatch && i < args.size(); ++i) {
        argsMatch = hostTypeOf(args[i]) == entry.signature.arguments[i];
    }
    if (!argsMatch) {
        logHostCallFailure(method, "given arguments " + argumentCodes(args));
        return false;
    }
    // Copied out of the table first: a handler may register or replace methods while it runs.
    HostHandler handler = entry.handler;
    result = handler(args);
    // By now the handler has run, so its side effects stay even when its answer is refused.
    // `entry` is not read after the handler, which may have replaced it.
    if (callType != HOST_TYPE_VOID && hostTypeOf(result) != callType) {
        logHostCallFailure(
            method, "the handler answered type " + std::string(hostTypeCode(hostTypeOf(result))));
        return false;
    }
    return true;
}

}  // namespace eng
