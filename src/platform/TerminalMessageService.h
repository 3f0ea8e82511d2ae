#pragma once
// Messages of the command-line modes: printed, never waited for. Usage goes to standard output,
// everything else to standard error. Nobody can answer a question there, so a question gets the
// answer that changes nothing: No for Yes/No, Cancel for Yes/No/Cancel; the text says so.

#include "platform/MessageService.h"

#include <cstdio>

class TerminalMessageService final : public IMessageService {
public:
    TerminalMessageService(std::FILE* out = stdout, std::FILE* err = stderr)
        : m_out(out), m_err(err) {}

    int MessageBox(const std::string& text, unsigned type = MB_OK,
                   MessageRole role = MessageRole::Report) override;

private:
    std::FILE* m_out;
    std::FILE* m_err;
};
