/*
 * Prints a message to the output stream for usage and to the error stream otherwise, answers it
 * without waiting, and notes any answer but OK.
 */
#include "platform/TerminalMessageService.h"

namespace {

const char* AnswerName(int answer) {
    // Only answers other than IDOK reach this, and anything but No is named Cancel.
    return answer == IDNO ? "No" : "Cancel";
}

} // namespace

int TerminalMessageService::MessageBox(const std::string& text, unsigned type, MessageRole role) {
    std::FILE* stream = role == MessageRole::Usage ? m_out : m_err;
    std::fprintf(stream, "%s\n", text.c_str());
    const int answer = UnattendedAnswer(type);
    if (answer != IDOK)
        std::fprintf(stream, "(no one to answer here: taken as %s)\n", AnswerName(answer));
    std::fflush(stream);
    return answer;
}
