/*
 * Starts a program with fork and execv, applying the environment changes only in the child, and
 * sends its standard output and error to files in a private temporary folder. Wait reaps the child
 * once and keeps the exit code; Terminate sends SIGTERM and then waits. A child that was never
 * reaped is killed and reaped in the destructor, before the folder holding its output is removed.
 */
#pragma once

#include "support/FileText.h"
#include "support/ScopedTempDir.h"

#include <csignal>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

// Runs a program as a child process with this process's environment plus `changes` (a value of
// nullopt removes the variable); its standard output and error go to files.
class ChildProcess {
public:
    using EnvChanges = std::vector<std::pair<std::string, std::optional<std::string>>>;

    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const EnvChanges& changes = {}) {
        // The paths are made before fork, so the child only has to open them.
        const std::string out = m_dir.File("out");
        const std::string err = m_dir.File("err");
        m_pid = fork();
        // The parent returns here, and so does a failed fork (pid -1); only the child, with pid 0,
        // goes on.
        if (m_pid != 0)
            return;
        for (const auto& [name, value] : changes) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        const int outFd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int errFd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(outFd, STDOUT_FILENO);
        dup2(errFd, STDERR_FILENO);
        std::vector<char*> argv = {const_cast<char*>(program.c_str())};
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        // This runs only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and 127 is the shell's code for a program not found.
        _exit(127);
    }
    ~ChildProcess() {
        // Only a child not yet reaped is killed, so after Wait or Terminate there is nothing left
        // to do.
        if (m_pid > 0 && !m_exitCode) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    pid_t Pid() const { return m_pid; }

    // The exit code, or 128 + the signal that ended it.
    int Wait() {
        if (!m_exitCode) {
            int status = 0;
            waitpid(m_pid, &status, 0);
            // A child ended by SIGKILL (9) gives 128 + 9 = 137.
            m_exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        }
        return *m_exitCode;
    }
    int Terminate() {
        kill(m_pid, SIGTERM);
        return Wait();
    }

    std::string Out() const { return ReadFileText(m_dir.File("out")); }
    std::string Err() const { return ReadFileText(m_dir.File("err")); }

private:
    ScopedTempDir m_dir;
    pid_t m_pid = -1;
    std::optional<int> m_exitCode;
};
