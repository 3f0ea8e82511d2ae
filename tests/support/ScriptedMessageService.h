#pragma once

#include "platform/MessageService.h"

#include <deque>
#include <string>
#include <vector>

// Records every message and answers questions from a script. An OK box always answers IDOK; a
// question with no answer left gets IDCANCEL and is counted, so a test sees the surprise.
class ScriptedMessageService final : public IMessageService {
public:
    struct Shown {
        std::string text;
        unsigned type;
        MessageRole role;
    };

    void Answer(int answer) { m_answers.push_back(answer); }

    int MessageBox(const std::string& text, unsigned type = MB_OK,
                   MessageRole role = MessageRole::Report) override {
        m_shown.push_back({text, type, role});
        if ((type & MB_TYPEMASK) == MB_OK)
            return IDOK;
        if (m_answers.empty()) {
            ++m_unanswered;
            return IDCANCEL;
        }
        const int answer = m_answers.front();
        m_answers.pop_front();
        return answer;
    }

    const std::vector<Shown>& ShownMessages() const { return m_shown; }
    std::vector<std::string> Texts() const {
        std::vector<std::string> texts;
        for (const Shown& shown : m_shown)
            texts.push_back(shown.text);
        return texts;
    }
    int Unanswered() const { return m_unanswered; }
    bool AllAnswersUsed() const { return m_answers.empty(); }

private:
    std::deque<int> m_answers;
    std::vector<Shown> m_shown;
    int m_unanswered = 0;
};
