/*
 * OpenUrl checks the URL, spawns the opener command with it as the only argument, and polls for
 * its exit for up to two seconds. An opener still running at that deadline is recorded in
 * g_running under a lock, and each later OpenUrl first reaps any that have ended so they do not
 * linger as zombies. PercentEncode and FileUrl build the escaped file: URLs handed to it.
 */
#include "platform/Opener.h"

#include "platform/AsciiCase.h"
#include "platform/Paths.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace {

constexpr auto kOpenerWait = std::chrono::seconds(2);

// Openers that were still running when their call returned.
std::mutex g_runningLock;
std::vector<pid_t> g_running;

void ReapFinished() {
    std::lock_guard lock(g_runningLock);
    // waitpid returns the pid once the child has ended (reaping it) or -1 when it cannot be waited
    // for, so both leave the list; 0 means still running.
    std::erase_if(g_running, [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

void KeepRunning(pid_t pid) {
    std::lock_guard lock(g_runningLock);
    g_running.push_back(pid);
}

std::string OpenerCommand() {
    const std::string command = EnvironmentValue("TOOLSHED_OPEN_COMMAND");
    return command.empty() ? "xdg-open" : command;
}

} // namespace

bool IsOpenableUrl(std::string_view url) {
    const bool schemeOk = StartsWithIgnoringAsciiCase(url, "http://") ||
                          StartsWithIgnoringAsciiCase(url, "https://") ||
                          StartsWithIgnoringAsciiCase(url, "file:");
    const bool textOk = std::none_of(url.begin(), url.end(), [](char c) {
        auto byte = static_cast<unsigned char>(c);
        // Spaces and control bytes are refused; bytes above 0x7F pass.
        return byte <= 0x20 || byte == 0x7F;
    });
    return schemeOk && textOk;
}

CStatus OpenUrl(const std::string& url) {
    ReapFinished();
    if (!IsOpenableUrl(url))
        return CStatus::Error("not an http:, https: or file: URL: " + url);
    std::string command = OpenerCommand();
    char* argv[] = {command.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    if (int rc = posix_spawnp(&pid, command.c_str(), nullptr, nullptr, argv, environ); rc != 0)
        return CStatus::Error("cannot start " + command + ": " + std::strerror(rc));

    const auto deadline = std::chrono::steady_clock::now() + kOpenerWait;
    int status = 0;
    while (true) {
        pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        // An interrupted wait is simply retried; any other wait error is reported as a failure.
        if (done < 0 && errno != EINTR)
            return CStatus::Error(command + ": " + std::strerror(errno));
        if (std::chrono::steady_clock::now() >= deadline) {
            KeepRunning(pid);
            return CStatus::Ok();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0)
        return CStatus::Ok();
    // Exit status 127 is reported as a failure to start the command rather than a failure for the
    // URL.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 127)
        return CStatus::Error("cannot start " + command);
    return CStatus::Error(command + " failed for " + url);
}

std::string PercentEncode(std::string_view text, bool keepSlash) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    encoded.reserve(text.size());
    for (char c : text) {
        auto byte = static_cast<unsigned char>(c);
        const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                                (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                                byte == '_' || byte == '~' || (keepSlash && byte == '/');
        if (unreserved) {
            encoded += c;
        } else {
            encoded += '%';
            // Example: a space (0x20) becomes "%20", its high nibble 2 and low nibble 0 each
            // looked up in kHex.
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string FileUrl(std::string_view absolutePath) {
    return "file://" + PercentEncode(absolutePath, true);
}
