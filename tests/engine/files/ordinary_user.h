// Runs a piece of a test as an ordinary user, whom file permissions bind: in a child process
// that drops to "nobody" when the tests run as root, or as the test's own user otherwise.
#pragma once

#include <grp.h>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>

namespace eng::testing {

struct OrdinaryUser {
    uid_t uid = 0;
    gid_t gid = 0;
};

// Nothing when the tests run as root and there is no "nobody" to become.
inline std::optional<OrdinaryUser> ordinaryUser() {
    if (::geteuid() != 0) {
        return OrdinaryUser{::geteuid(), ::getegid()};
    }
    const passwd* nobody = ::getpwnam("nobody");
    if (!nobody) {
        return std::nullopt;
    }
    return OrdinaryUser{nobody->pw_uid, nobody->pw_gid};
}

// The exit status the child gives when it cannot drop its privileges.
inline constexpr int CANNOT_DROP_PRIVILEGES = 77;

// Runs `body` in a child process as `user` and returns its exit status (the body's result);
// CANNOT_DROP_PRIVILEGES when the child could not become the user, -1 when it did not exit.
inline int runAs(const OrdinaryUser& user, const std::function<int()>& body) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0) {
        return -1;
    }
    if (child == 0) {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(user.gid, user.gid, user.gid) != 0 ||
             ::setresuid(user.uid, user.uid, user.uid) != 0)) {
            ::_exit(CANNOT_DROP_PRIVILEGES);
        }
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace eng::testing
