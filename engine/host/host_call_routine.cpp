#include "engine/host/host_call_routine.h"

#include "engine/core/log.h"

namespace eng {
namespace {

// Stands in until the app installs a host: every call fails, visibly in the log.
class EmptyHostCallRoutine final : public HostCallRoutine {
  public:
    bool callVoid(const HostMethod& method, std::span<const HostValue>) override {
        logHostCallFailure(method, "no host");
        return false;
    }
    bool callBool(const HostMethod& method, std::span<const HostValue>, bool& result) override {
        result = false;
        logHostCallFailure(method, "no host");
        return false;
    }
    bool callString(const HostMethod& method, std::span<const HostValue>,
                    std::string& result) override {
        result.clear();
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

HostCallRoutine& hostCallRoutine() {
    return currentRoutine ? *currentRoutine : emptyRoutine();
}

void setHostCallRoutine(HostCallRoutine* routine) {
    currentRoutine = routine;
}

void logHostCallFailure(const HostMethod& method, std::string_view reason) {
    logf("host call failed: %.*s.%.*s%.*s (%.*s)", int(method.className.size()),
         method.className.data(), int(method.name.size()), method.name.data(),
         int(method.signature.size()), method.signature.data(), int(reason.size()), reason.data());
}

}  // namespace eng
