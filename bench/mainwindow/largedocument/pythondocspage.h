#pragma once
// The large pages of the benchmark: the Python documentation's library pages
// (Debian's python3.11-doc, see setup.sh) joined into one HTML page of many
// short lines. Each page gives the lines of its body in file-name order; a
// line longer than 1,000 characters is left out, so no line is long. The
// pages come again from the first once all were read (the library pages hold
// about 25 MB); the page ends once it holds the size asked for.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline const char* pythonDocsFolder()
{
    return "/usr/share/doc/python3.11/html/library";
}

// The joined page of at least `bytes` bytes (UTF-8); empty when the
// documentation is not installed.
inline std::string pythonDocsPage(std::size_t bytes)
{
    std::vector<std::filesystem::path> pages;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(pythonDocsFolder(), error))
        if (entry.path().extension() == ".html") pages.push_back(entry.path());
    std::sort(pages.begin(), pages.end());
    std::string page = "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                       "<title>The Python library, joined</title>\n</head>\n<body>\n";
    const std::string end = "</body>\n</html>\n";
    std::vector<std::string> bodies;
    for (const auto& path : pages) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream whole;
        whole << in.rdbuf();
        const std::string text = whole.str();
        std::size_t from = text.find("<body");
        if (from == std::string::npos) continue;
        from = text.find('\n', from);
        const std::size_t to = text.rfind("</body>");
        if (from == std::string::npos || to == std::string::npos || to <= from) continue;
        std::string body;
        std::istringstream lines(text.substr(from + 1, to - from - 1));
        for (std::string line; std::getline(lines, line);) {
            if (line.size() > 1000) continue;
            body += line;
            body += '\n';
        }
        bodies.push_back(std::move(body));
    }
    std::erase_if(bodies, [](const std::string& body) { return body.empty(); });
    if (bodies.empty()) return {};
    page.reserve(bytes + 1024);
    for (std::size_t i = 0;; i = (i + 1) % bodies.size()) {
        const std::string& body = bodies[i];
        for (std::size_t from = 0; from < body.size();) {
            const std::size_t next = body.find('\n', from) + 1;
            page.append(body, from, next - from);
            from = next;
            if (page.size() + end.size() >= bytes) return page + end;
        }
    }
}
