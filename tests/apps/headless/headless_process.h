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

// One run of the binary with `arguments` (split by the shell) alone, in the directory
// `workDir` when one is given, with standard output and standard error kept apart.
inline ProcessRun runHeadlessIn(const std::string& workDir, const std::string& arguments) {
    ProcessRun run;
    std::string dir = (std::filesystem::temp_directory_path() / "tavolin-process-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        return run;
    }
    const std::string command = (workDir.empty() ? "" : "cd '" + workDir + "' && ") +
                                std::string(TAVOLIN_HEADLESS " ") + arguments + " >" + dir +
                                "/out 2>" + dir + "/err";
    const int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    run.out = readWholeFile(dir + "/out");
    run.err = readWholeFile(dir + "/err");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

// One run of the binary with `arguments` (split by the shell) on `script`, with standard output
// and standard error kept apart.
inline ProcessRun runHeadless(const std::string& arguments, const std::string& script) {
    std::string dir = (std::filesystem::temp_directory_path() / "tavolin-script-XXXXXX").string();
    if (!mkdtemp(dir.data())) {
        return {};
    }
    std::ofstream(dir + "/run.script") << script;
    ProcessRun run = runHeadlessIn("", arguments + " " + dir + "/run.script");
    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return run;
}

}  // namespace testing_support
