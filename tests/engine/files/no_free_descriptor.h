// Leaves the process no free file descriptor while it lives, so that the next open fails with
// EMFILE, as it does in a process that holds many files; the limit is put back afterwards.
#pragma once

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace eng::testing {

class NoFreeDescriptor {
  public:
    NoFreeDescriptor() {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        // Open gives the lowest free descriptor: every one below it is taken.
        const int lowestFree = ::open("/dev/null", O_RDONLY);
        ::close(lowestFree);
        rlimit limited = saved_;
        limited.rlim_cur = rlim_t(lowestFree);
        ::setrlimit(RLIMIT_NOFILE, &limited);
    }
    ~NoFreeDescriptor() { ::setrlimit(RLIMIT_NOFILE, &saved_); }
    NoFreeDescriptor(const NoFreeDescriptor&) = delete;
    NoFreeDescriptor& operator=(const NoFreeDescriptor&) = delete;

  private:
    rlimit saved_{};
};

}  // namespace eng::testing
