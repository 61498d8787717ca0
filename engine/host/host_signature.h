// The signatures of host methods: "(" + one code per argument + ")" + the result code, with "I"
// for a 32-bit integer, "Z" for a boolean, "Ljava/lang/String;" for a text and "V" (result only)
// for no result. Other codes are outside what the bridge carries and are rejected.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/host/host_call_routine.h"

namespace eng {

struct HostSignature {
    std::vector<HostType> arguments;
    HostType result = HOST_TYPE_VOID;

    bool operator==(const HostSignature&) const = default;
};

// Fills `signature` and returns true for a well-formed signature; otherwise returns false,
// leaves `signature` alone and says what is wrong in `problem`.
bool parseHostSignature(std::string_view text, HostSignature& signature, std::string& problem);

// The type a value carries across the bridge.
HostType hostTypeOf(const HostValue& value);
// "I", "Z", "Ljava/lang/String;" or "V".
std::string_view hostTypeCode(HostType type);

}  // namespace eng
