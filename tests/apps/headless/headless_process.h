// The real tavolin-headless as a process, as scripts and tools run it: the test target defines
// TAVOLIN_HEADLESS as the binary's path.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct ProcessRun {
    // The exit status; -1 when the process did not exit by itself (a signal).
    int status = -1;
    std::string out;
    std::string err;
};

inline std::string readWholeFile(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One run of the binary with `arguments` (split by the shell) on `script`, with standard output
// and standard error kept apart.
inline ProcessRun runHeadless(const std::string& arguments, const std::string& script) {
    ProcessRun run;
    std::string dir = (std::filesystem::temp_directory_path() / "tavolin-process-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        return run;
    }
    std::ofstream(dir + "/run.script") << script;
    const std::string command = std::string(TAVOLIN_HEADLESS " ") + arguments + " " + dir +
                                "/run.script >" + dir + "/out 2>" + dir + "/err";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readWholeFile(dir + "/out");
    run.err = readWholeFile(dir + "/err");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

}  // namespace testing_support
