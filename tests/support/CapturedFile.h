#pragma once

#include <cstdio>
#include <memory>
#include <string>

// An anonymous temporary file that stands in for stdout or stderr, and what was written to it.
class CapturedFile {
public:
    CapturedFile() : m_file(std::tmpfile()) {}

    std::FILE* Get() const { return m_file.get(); }
    std::string Contents() const {
        std::rewind(m_file.get());
        std::string text;
        for (int c = std::fgetc(m_file.get()); c != EOF; c = std::fgetc(m_file.get()))
            text += static_cast<char>(c);
        return text;
    }

private:
    struct Closer {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    std::unique_ptr<std::FILE, Closer> m_file;
};
