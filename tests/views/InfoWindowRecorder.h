#pragma once

#include "views/IInfoViewWindow.h"

#include <string>
#include <vector>

// Records what the information pane asked of its window, as "redraw", "invalidate",
// "scroll sizes 10x20" and "scroll 255,3" (horizontal, vertical).
class InfoWindowRecorder final : public IInfoViewWindow {
public:
    void RedrawWindow() override { m_calls.push_back("redraw"); }
    void Invalidate() override { m_calls.push_back("invalidate"); }
    void SetScrollSizes(CSize total) override {
        m_calls.push_back("scroll sizes " + std::to_string(total.cx) + "x" +
                          std::to_string(total.cy));
    }
    void OnScroll(CScrollRequest request) override {
        m_calls.push_back("scroll " + std::to_string(request.nHorizontal) + "," +
                          std::to_string(request.nVertical));
    }

    std::vector<std::string> Calls() const { return m_calls; }
    void Clear() { m_calls.clear(); }

private:
    std::vector<std::string> m_calls;
};
