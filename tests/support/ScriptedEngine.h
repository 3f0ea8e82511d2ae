#pragma once

#include "support/ScopedEnv.h"
#include "support/ScopedTempDir.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Points TOOLSHED_ENGINE at a scripted engine library (tests/engine/ScriptedEngine.cpp) and gives
// it an answer file and a call record in a temporary folder, for the life of the object.
class ScriptedEngine {
public:
    explicit ScriptedEngine(const std::string& library)
        : m_engine("TOOLSHED_ENGINE", library.c_str()),
          m_answers("SCRIPTED_ENGINE_ANSWERS", m_dir.File("answers").c_str()),
          m_calls("SCRIPTED_ENGINE_CALLS", m_dir.File("calls").c_str()) {}

    // "iDetectNewPlugIns:2", "bLinkPlugIns", "bGetDbUpdateFlag.flags", ...; a later answer for
    // the same key replaces the earlier.
    void SetAnswer(const std::string& key, long value) {
        std::ofstream(m_dir.File("answers"), std::ios::app) << key << '=' << value << '\n';
    }

    // Forgets every answer: the engine falls back to its defaults.
    void ClearAnswers() { std::ofstream(m_dir.File("answers"), std::ios::trunc); }

    // Every call since the last ClearCalls as "name(arg, arg)", with "#load" and "#unload"
    // for the library entering and leaving a process.
    std::vector<std::string> Calls() const {
        std::vector<std::string> calls;
        for (const std::vector<std::string>& fields : Lines())
            calls.push_back(Format(fields));
        return calls;
    }
    // The same, each prefixed by the calling process id and a blank.
    std::vector<std::string> CallsWithPid() const {
        std::vector<std::string> calls;
        for (const std::vector<std::string>& fields : Lines())
            calls.push_back(fields[0] + " " + Format(fields));
        return calls;
    }
    void ClearCalls() { std::ofstream(m_dir.File("calls"), std::ios::trunc); }

    const ScopedTempDir& Folder() const { return m_dir; }

private:
    std::vector<std::vector<std::string>> Lines() const {
        std::vector<std::vector<std::string>> lines;
        std::ifstream file(m_dir.File("calls"));
        for (std::string line; std::getline(file, line);) {
            std::vector<std::string> fields;
            std::istringstream stream(line);
            for (std::string field; std::getline(stream, field, '\t');)
                fields.push_back(field);
            if (fields.size() >= 2)
                lines.push_back(fields);
        }
        return lines;
    }
    static std::string Format(const std::vector<std::string>& fields) {
        std::string call = fields[1];
        if (call[0] == '#')
            return call;
        call += "(";
        for (std::size_t i = 2; i < fields.size(); ++i)
            call += (i > 2 ? ", " : "") + fields[i];
        return call + ")";
    }

    ScopedTempDir m_dir;
    ScopedEnv m_engine;
    ScopedEnv m_answers;
    ScopedEnv m_calls;
};
