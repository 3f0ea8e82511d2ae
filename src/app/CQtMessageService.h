#pragma once
// Message boxes of the interactive program: modal, over the active window.

#include "platform/MessageService.h"

class CQtMessageService final : public IMessageService {
public:
    int MessageBox(const std::string& text, unsigned type = MB_OK,
                   MessageRole role = MessageRole::Report) override;
};
