// The host of desktop and web builds: static methods answered by C++ functions registered under
// the class name, method name and signature the game calls. A call is checked as the host's
// bridge would check it: an unknown class or method, arguments that do not match the signature,
// or a call whose kind does not match the result type is logged and has no effect.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <utility>

#include "engine/host/host_call_routine.h"
#include "engine/host/host_signature.h"

namespace eng {

// Gets arguments already checked against the signature. The returned value is ignored for a "V"
// method and must carry the result type otherwise.
using HostHandler = std::function<HostValue(std::span<const HostValue> args)>;

class DesktopHostTable final : public HostCallRoutine {
  public:
    // Registers the method, replacing one with the same class, name and signature. A malformed
    // signature is logged and nothing is registered.
    bool add(std::string className, std::string name, std::string signature, HostHandler handler);

  private:
    struct Entry {
        HostSignature signature;
        HostHandler handler;
    };
    using MethodKey = std::pair<std::string, std::string>;  // name, signature

    // The checked call shared by the three kinds; false when the call could not be made.
    bool call(const HostMethod& method, std::span<const HostValue> args, HostType callType,
              HostValue& result) override;

    // Method tables by class name; std::less<> lets string_view keys look them up.
    std::map<std::string, std::map<MethodKey, Entry>, std::less<>> classes_;
};

}  // namespace eng
