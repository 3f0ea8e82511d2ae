/*
 * Lexical path arithmetic. FullPath joins a relative path onto a base folder and rebuilds it from
 * its components, SplitPath cuts at the last "/", and DisplayPath walks a full path folder by
 * folder through ShellDisplayName.
 */
#include "platform/FilePath.h"

#include "platform/Utf8.h"

#include <cerrno>
#include <unistd.h>
#include <vector>

std::string WorkingDirectory() {
    std::vector<char> buffer(4096);
    // getcwd fails with ERANGE while the buffer is too short, so the buffer doubles (4096, 8192,
    // ...) until the path fits; any other error gives empty.
    while (!getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string FullPath(std::string_view path) {
    if (!path.empty() && path.front() == '/')
        return FullPath(path, "/");
    const std::string base = WorkingDirectory();
    return FullPath(path, base.empty() ? "/" : base);
}

std::string FullPath(std::string_view path, std::string_view baseDirectory) {
    std::string joined;
    if (path.empty() || path.front() != '/') {
        joined.assign(baseDirectory);
        joined += '/';
    }
    joined += path;

    std::vector<std::string_view> components;
    std::string_view rest = joined;
    // Each piece between slashes is kept, dropped ("" from "//", or "."), or pops the last kept
    // one (".."); ".." with nothing kept is ignored, so "/../a" gives "/a".
    while (!rest.empty()) {
        const std::size_t end = rest.find('/');
        const std::string_view component = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        if (component == "..") {
            if (!components.empty())
                components.pop_back();
        } else if (!component.empty() && component != ".") {
            components.push_back(component);
        }
    }
    // Example: "x/../y/" over base "/b" joins to "/b/x/../y/", keeps "b" and "y", and ends as
    // "/b/y/" because the path ends with "/".
    std::string full;
    full.reserve(joined.size());
    for (const std::string_view component : components) {
        full += '/';
        full += component;
    }
    // As _fullpath does, "a/" keeps its separator while "a/." and "a/.." lose it.
    if (full.empty() || path.ends_with('/'))
        full += '/';
    return full;
}

SplitFilePath SplitPath(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return {std::string(), std::string(path)};
    return {std::string(path.substr(0, slash + 1)), std::string(path.substr(slash + 1))};
}

std::string DirectoryOf(std::string_view path) {
    return SplitPath(FullPath(path)).directory;
}

std::string ShellDisplayName(std::string_view path) {
    // Trailing slashes are trimmed so "/a/b/" names "b"; "//" shrinks to "/" and is returned as
    // the root.
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    if (path == "/")
        return "/";
    return MakeValidUtf8(SplitPath(path).name);
}

std::string DisplayPath(std::string_view path) {
    const std::string full = FullPath(path);
    const SplitFilePath parts = SplitPath(full);
    std::string result = "/";
    std::string_view rest = parts.directory;
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    // Each turn takes one folder of the directory part, builds its path from the display names
    // gathered so far, and appends that folder's display name and "/".
    for (std::size_t p = rest.find('/'); p != std::string_view::npos; p = rest.find('/')) {
        std::string folder = result;
        folder += rest.substr(0, p);
        result += ShellDisplayName(folder);
        result += '/';
        rest.remove_prefix(p + 1);
    }
    if (!parts.name.empty())
        result += ShellDisplayName(full);
    return result;
}
