// The replay runner: a fuzz target built without libFuzzer (any compiler) runs every input file
// it is given, then a fixed number of deterministic mutations of them. ./test runs each target
// this way for a few seconds; scripts/fuzz.sh runs the real fuzzer for as long as asked.
//
//   <target> [--mutations N] [--seed S] [--dict FILE] PATH...
//
// A PATH is a file or a directory of files. When a sanitizer or a failed check stops the run,
// the input that did it is written to "<target>-crash-input" in the current directory; the same
// paths with the same --seed and --mutations make it again.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "fuzz/replay/mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) __attribute__((weak));
// Present only when a sanitizer runtime is linked in.
extern "C" void __sanitizer_set_death_callback(void (*callback)()) __attribute__((weak));

// UndefinedBehaviorSanitizer skips the death callback when it stops a run; aborting instead lets
// the abort handler below keep the input.
extern "C" const char* __ubsan_default_options() {
    return "abort_on_error=1:print_stacktrace=1";
}

namespace {

struct Current {
    std::string program;
    std::string origin;
    const std::string* input = nullptr;
};

Current current;

// Named before any input runs, so that nothing needs building while the process dies.
std::string crashFile;

// Runs while the process dies, possibly inside a signal handler: the file is written with plain
// system calls.
void saveCurrentInput() {
    const std::string* input = current.input;
    if (!input) {
        return;
    }
    current.input = nullptr;
    int fd = ::open(crashFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) {
        ssize_t written = ::write(fd, input->data(), input->size());
        ::close(fd);
        std::fprintf(stderr, "replay: the failing input (%s, %zd bytes) is in %s\n",
                     current.origin.c_str(), written, crashFile.c_str());
    }
}

// A failed check of a target aborts; sanitizers report through the death callback instead.
void onAbort(int signal) {
    saveCurrentInput();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void run(const std::string& input, std::string origin) {
    current.origin = std::move(origin);
    current.input = &input;
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
    current.input = nullptr;
}

std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool collect(const std::filesystem::path& path, std::vector<std::filesystem::path>& files) {
    std::error_code error;
    if (std::filesystem::is_regular_file(path, error)) {
        files.push_back(path);
        return true;
    }
    if (!std::filesystem::is_directory(path, error)) {
        std::fprintf(stderr, "replay: %s is neither a file nor a directory\n", path.c_str());
        return false;
    }
    std::vector<std::filesystem::path> inside;
    for (const auto& entry : std::filesystem::directory_iterator(path, error)) {
        if (entry.is_regular_file()) {
            inside.push_back(entry.path());
        }
    }
    std::sort(inside.begin(), inside.end());
    files.insert(files.end(), inside.begin(), inside.end());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    current.program = std::filesystem::path(argv[0]).filename().string();
    crashFile = current.program + "-crash-input";
    std::size_t mutations = 0;
    std::uint64_t seed = 1;
    std::vector<std::string> tokens;
    std::vector<std::filesystem::path> files;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        bool hasValue = i + 1 < argc;
        if (arg == "--mutations" && hasValue) {
            mutations = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--seed" && hasValue) {
            seed = std::strtoull(argv[++i], nullptr, 10);
        } else if (arg == "--dict" && hasValue) {
            std::vector<std::string> more = fuzz::readDictionary(argv[++i]);
            tokens.insert(tokens.end(), more.begin(), more.end());
        } else if (!collect(arg, files)) {
            return 2;
        }
    }
    if (__sanitizer_set_death_callback) {
        __sanitizer_set_death_callback(saveCurrentInput);
    }
    std::signal(SIGABRT, onAbort);
    if (LLVMFuzzerInitialize) {
        LLVMFuzzerInitialize(&argc, &argv);
    }

    std::vector<std::string> seeds;
    for (const std::filesystem::path& file : files) {
        seeds.push_back(readWhole(file));
        run(seeds.back(), file.string());
    }
    if (seeds.empty()) {
        seeds.emplace_back();
    }
    // Every mutant comes from the seeds: without coverage to tell good mutants from bad, mutants
    // of mutants are mostly text that no longer parses.
    fuzz::Mutator mutator(seed, std::move(tokens));
    for (std::size_t i = 0; i < mutations; ++i) {
        const std::string& base = seeds[mutator.below(seeds.size())];
        const std::string& other = seeds[mutator.below(seeds.size())];
        std::string mutant = mutator.mutate(base, other);
        run(mutant, "mutation " + std::to_string(i) + " of seed " + std::to_string(seed));
    }
    std::printf("%s: %zu files and %zu mutations (seed %llu) ran cleanly\n",
                current.program.c_str(), files.size(), mutations, (unsigned long long)seed);
    return 0;
}
