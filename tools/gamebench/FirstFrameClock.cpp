/*
 * Measures how long a program takes to its first frame, with one half running in each process. The
 * started program calls reportFirstFrame, which prints its clocks; timeFirstFrame starts it with
 * its output on a pipe, picks out that line and subtracts its own start time. A failed start, a
 * missing report or an unsuccessful exit gives the negative defaults.
 */
#include "FirstFrameClock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

long long nanoseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

} // namespace

void reportFirstFrame() {
    std::printf("first-frame %lld %lld\n", nanoseconds(CLOCK_MONOTONIC),
                nanoseconds(CLOCK_PROCESS_CPUTIME_ID));
    std::fflush(stdout);
}

FirstFrame timeFirstFrame(const std::string& program, const std::vector<std::string>& args) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);

    std::vector<std::string> words = {program};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    // These pointers lead into words, which must stay unchanged until the program is started.
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);

    const long long started = nanoseconds(CLOCK_MONOTONIC);
    pid_t child = 0;
    const int spawned =
        posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // While this process held a writing end, the loop below would never see the end of the output.
    close(pipeEnds[1]);
    if (spawned != 0) {
        close(pipeEnds[0]);
        return {};
    }

    // The child's trace shares the pipe; only the report line counts.
    long long presented = -1, cpu = -1;
    FILE* output = fdopen(pipeEnds[0], "r");
    char line[4096];
    // Reading goes on after the report until the output ends, so the child cannot block on a full
    // pipe before waitpid.
    while (output && std::fgets(line, sizeof line, output)) {
        long long stamp = 0, used = 0;
        if (presented < 0 && std::sscanf(line, "first-frame %lld %lld", &stamp, &used) == 2) {
            presented = stamp;
            cpu = used;
        }
    }
    if (output)
        std::fclose(output);
    else
        close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (presented < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {static_cast<double>(presented - started) / 1e9, static_cast<double>(cpu) / 1e9};
}
