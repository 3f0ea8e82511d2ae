#pragma once
// Message boxes: every failure and question goes through one service. The buttons and answers
// keep their Win32 values; the caption is always "Toolshed", an OK box shows the warning icon and
// a question box the question icon.

#include <string>

constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_TYPEMASK = 0xF;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr const char* kMessageCaption = "Toolshed";

// What a text is for; only a terminal tells them apart (usage on standard output).
enum class MessageRole { Report, Usage };

class IMessageService {
public:
    virtual ~IMessageService() = default;

    // Shows `text` with the buttons of `type` (MB_OK, MB_YESNO or MB_YESNOCANCEL) and returns the
    // answer: IDOK, IDYES, IDNO or IDCANCEL.
    virtual int MessageBox(const std::string& text, unsigned type = MB_OK,
                           MessageRole role = MessageRole::Report) = 0;
};

// The icon a box of `type` carries.
constexpr unsigned MessageIcon(unsigned type) {
    return (type & MB_TYPEMASK) == MB_OK ? MB_ICONWARNING : MB_ICONQUESTION;
}

// The answer when no one can answer: the one that changes nothing (No for Yes/No, Cancel for
// Yes/No/Cancel).
constexpr int UnattendedAnswer(unsigned type) {
    switch (type & MB_TYPEMASK) {
    case MB_YESNO:
        return IDNO;
    case MB_YESNOCANCEL:
        return IDCANCEL;
    default:
        return IDOK;
    }
}
