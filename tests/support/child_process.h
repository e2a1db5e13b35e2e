#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace testing_support {

// A program started by a test, without a shell. Its standard output can be
// captured; it is killed if still running when the object goes.
class ChildProcess {
  public:
    // extraEnv entries are NAME=VALUE, added to (or replacing) the test's own; a bare NAME
    // removes that variable.
    ChildProcess(const std::vector<std::string>& argv,
                 const std::vector<std::string>& extraEnv = {}, bool captureOutput = false);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool started() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    bool Running();
    // Waits for the exit; the exit code, or -1 after a signal or a timeout
    // (the child is then killed).
    int Wait(double timeoutSeconds = 30);
    void Kill();
    // Asks the program to end (SIGTERM) so it can clean up after itself, and
    // kills it if it has not ended after the grace period.
    void Stop(double graceSeconds = 5);
    // Everything written to standard output so far (after Wait: all of it).
    const std::string& output();

  private:
    void Drain();

    pid_t pid_ = -1;
    int outFd_ = -1;
    int status_ = -1;
    bool exited_ = false;
    std::string output_;
};

// Runs a program to its end and returns its exit code and output.
int RunProgram(const std::vector<std::string>& argv, std::string* output = nullptr,
               const std::vector<std::string>& extraEnv = {});

}  // namespace testing_support
