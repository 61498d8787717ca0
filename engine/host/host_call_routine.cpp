/*
 * Wraps the single virtual `call` in typed entry points and holds the process-wide pointer to the
 * routine in use. Each wrapper passes the result kind it expects, then unpacks the variant into
 * the caller's variable. Without an installed routine, calls reach a built-in one that logs and
 * fails.
 */
#include "engine/host/host_call_routine.h"

#include "engine/core/log.h"

namespace eng {
namespace {

// Stands in until the app installs a host: every call fails, visibly in the log.
class EmptyHostCallRoutine final : public HostCallRoutine {
  protected:
    bool call(const HostMethod& method, std::span<const HostValue>, HostType, HostValue&) override {
        logHostCallFailure(method, "no host");
        return false;
    }
};

EmptyHostCallRoutine& emptyRoutine() {
    static EmptyHostCallRoutine routine;
    return routine;
}

HostCallRoutine* currentRoutine = nullptr;

}  // namespace

bool HostCallRoutine::callVoid(const HostMethod& method, std::span<const HostValue> args) {
    HostValue ignored;
    return call(method, args, HOST_TYPE_VOID, ignored);
}

bool HostCallRoutine::callBool(const HostMethod& method, std::span<const HostValue> args,
                               bool& result) {
    result = false;
    HostValue value;
    // A fresh HostValue holds the integer 0, so a routine that reports success without storing a
    // boolean ends here instead of making `std::get` throw.
    if (!call(method, args, HOST_TYPE_BOOL, value) || !std::holds_alternative<bool>(value)) {
        return false;
    }
    result = std::get<bool>(value);
    return true;
}

bool HostCallRoutine::callString(const HostMethod& method, std::span<const HostValue> args,
                                 std::string& result) {
    // Cleared before the call, so every failing path leaves an empty text and not the caller's old
    // one.
    result.clear();
    HostValue value;
    if (!call(method, args, HOST_TYPE_STRING, value) ||
        !std::holds_alternative<std::string>(value)) {
        return false;
    }
    result = std::get<std::string>(value);
    return true;
}

HostCallRoutine& hostCallRoutine() {
    return currentRoutine ? *currentRoutine : emptyRoutine();
}

void setHostCallRoutine(HostCallRoutine* routine) {
    currentRoutine = routine;
}

void logHostCallFailure(const HostMethod& method, std::string_view reason) {
    // The parts are views that need not end in a zero, so each is printed with its length.
    logf("host call failed: %.*s.%.*s%.*s (%.*s)", int(method.className.size()),
         method.className.data(), int(method.name.size()), method.name.data(),
         int(method.signature.size()), method.signature.data(), int(reason.size()), reason.data());
}

}  // namespace eng
