/*
 * Forks a child that takes a write lock on the lock file in a wine server folder named after the
 * prefix, then sleeps while holding it. The folder name comes from the prefix's device and inode
 * numbers, under a per-user folder in tempRoot. A pipe makes the constructor wait for the child's
 * report; if the lock was not taken, the child is stopped and pid is -1.
 */
#pragma once

#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A child that holds the wine server's lock of a prefix, as a running server does.
struct FakeWineServer {
    pid_t pid = -1;
    FakeWineServer(const std::string& tempRoot, const std::string& prefix) {
        struct stat st {};
        stat(prefix.c_str(), &st);
        char name[64];
        // Device 0x803 and inode 0x1a2b give "/server-803-1a2b".
        std::snprintf(name, sizeof name, "/server-%llx-%llx",
                      static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        std::string folder = tempRoot + "/.wine-" + std::to_string(getuid());
        // A failed mkdir, as when the folder already exists, is ignored.
        mkdir(folder.c_str(), 0700);
        folder += name;
        mkdir(folder.c_str(), 0700);
        const std::string lock = folder + "/lock";
        int ready[2];
        if (pipe(ready) != 0)
            return;
        pid = fork();
        if (pid == 0) {
            const int fd = open(lock.c_str(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
            struct flock fl {};
            fl.l_type = F_WRLCK;
            fl.l_whence = SEEK_SET;
            fl.l_len = 1;
            // F_SETLK does not wait, so a lock held elsewhere makes the child answer 'n' at once.
            const char ok = fd >= 0 && fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
            (void)!write(ready[1], &ok, 1);
            // The lock is held until the process dies, which only Stop brings about.
            for (;;)
                pause();
        }
        char ok = 'n';
        (void)!read(ready[0], &ok, 1);
        close(ready[0]);
        close(ready[1]);
        if (ok != 'y')
            Stop();
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    ~FakeWineServer() { Stop(); }
};
