#pragma once
// How a later start finds the running interactive instance and reaches it without Qt. The
// instance listens on a Unix socket in this user's private runtime folder; a start connects,
// sends one request line and waits for the answer line, which comes once the request has been
// carried out (a refresh may first ask "Do you want to save changes?").

#include "platform/Result.h"

#include <string>
#include <string_view>

constexpr std::string_view kActivateRequest = "activate";
// Activate, then run Refresh.
constexpr std::string_view kRefreshRequest = "refresh";
constexpr std::string_view kRequestDone = "done";

// Marks the process that has decided to show the window.
constexpr const char* kSingleInstanceMutex = "LW_ToolshedMutex";

// "LWBToolshedMainWnd-<user>" in the private runtime folder; a failure when that folder cannot
// be made or trusted or the path is too long for a socket address.
CResult<std::string> InstanceSocketPath();

// Asks the instance listening at `socketPath` to come to the front, and to refresh when
// `refresh`, and waits until it has done so. false when no instance listens there.
bool ActivateRunningInstance(const std::string& socketPath, bool refresh);
