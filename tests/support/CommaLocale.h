#pragma once

#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

// Switches LC_NUMERIC to a locale with a decimal comma, as a German desktop has, and back
// afterwards. Few machines have one installed, so it is compiled into a temporary folder that
// LOCPATH points to. Active() is false when no such locale could be made.
class CommaLocale {
public:
    CommaLocale() : m_locpath("LOCPATH", m_dir.Path().c_str()) {
        std::ofstream(m_dir.File("comma.def"))
            << "LC_NUMERIC\ndecimal_point \",\"\nthousands_sep \".\"\ngrouping 3;3\n"
               "END LC_NUMERIC\n";
        Compile();
        const char* previous = std::setlocale(LC_NUMERIC, nullptr);
        m_previous = previous ? previous : "C";
        m_active = std::setlocale(LC_NUMERIC, "comma") &&
                   std::strcmp(std::localeconv()->decimal_point, ",") == 0;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, m_previous.c_str()); }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool Active() const { return m_active; }

private:
    // localedef warns about the categories left out and exits with 1, but writes the locale;
    // whether it worked is seen by setting the locale.
    void Compile() {
        std::string program = "localedef", force = "-c", input = "-i";
        std::string definition = m_dir.File("comma.def"), output = m_dir.File("comma");
        char* argv[] = {program.data(),    force.data(),  input.data(),
                        definition.data(), output.data(), nullptr};
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t pid = 0;
        if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv, environ) == 0)
            waitpid(pid, nullptr, 0);
        posix_spawn_file_actions_destroy(&actions);
    }

    ScopedTempDir m_dir;
    ScopedEnv m_locpath;
    std::string m_previous;
    bool m_active = false;
};
