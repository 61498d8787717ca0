// The static-method call routine to the host application: a class looked up by name, a static
// method by name and signature ("(I)V", "()Ljava/lang/String;", "()Z"), then called. On Android
// the host is a JVM reached through JNI; desktop and web builds answer from a table of C++
// functions. A class or method that cannot be found is logged by the routine and the call has
// no effect: a query then answers false or an empty text.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

struct HostMethod {
    std::string_view className;  // "com/game/tvx53_android/AppActivity"
    std::string_view name;       // "getDeviceID"
    std::string_view signature;  // "()Ljava/lang/String;"
};

// An argument or a result crossing the bridge ("I", "Z", "Ljava/lang/String;").
using HostValue = std::variant<std::int32_t, bool, std::string>;

// The kinds of value a signature names ("V" only as a result).
enum HostType {
    HOST_TYPE_VOID,
    HOST_TYPE_INT,
    HOST_TYPE_BOOL,
    HOST_TYPE_STRING,
};

class HostCallRoutine {
  public:
    virtual ~HostCallRoutine() = default;

    // Each returns false when the call could not be made (already logged); `result` is then
    // left at false or empty.
    bool callVoid(const HostMethod& method, std::span<const HostValue> args);
    bool callBool(const HostMethod& method, std::span<const HostValue> args, bool& result);
    bool callString(const HostMethod& method, std::span<const HostValue> args, std::string& result);

  protected:
    // The one call every routine makes: false when it could not be made (logged); on success
    // `result` holds the answer of a "Z" or a string method, of the type `callType` names.
    virtual bool call(const HostMethod& method, std::span<const HostValue> args, HostType callType,
                      HostValue& result) = 0;
};

// The routine in use. Until an app installs one, calls go to an empty routine that logs each
// call as failed.
HostCallRoutine& hostCallRoutine();
// The app keeps ownership; pass null to go back to the empty routine.
void setHostCallRoutine(HostCallRoutine* routine);

// Writes the one log line of a failed call, "host call failed: <class>.<name><signature>
// (<reason>)", so that every routine reports failures alike.
void logHostCallFailure(const HostMethod& method, std::string_view reason);

}  // namespace eng
