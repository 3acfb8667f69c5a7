#include "FirstFrameClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long monotonicNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void reportFirstFrame() {
    std::printf("first-frame %lld\n", monotonicNanoseconds());
    std::fflush(stdout);
}

double secondsToFirstFrame(const std::string& program, const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const long long started = monotonicNanoseconds();
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return -1;
    }

    // The child's trace shares the pipe; only the report line counts.
    long long presented = -1;
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[4096];
    while (output && std::fgets(line, sizeof line, output)) {
        long long stamp = 0;
        if (presented < 0 && std::sscanf(line, "first-frame %lld", &stamp) == 1)
            presented = stamp;
    }
    if (output)
        std::fclose(output);
    else
        close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (presented < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return static_cast<double>(presented - started) / 1e9;
}
