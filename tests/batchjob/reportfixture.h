#pragma once
// Fixture of the report tests: runs whose reports land in the test's
// "reports" folder, read back as bytes or as text, and the run's start date
// and time as its first line gave them.

#include "batchjobfixture.h"

#include "support/localhttpserver.h"

#include <iterator>
#include <regex>
#include <set>

// A local site for the link checker: "/ok" answers with a page of the
// content type given, "/missing" with 404.
class ReportLinkServer {
public:
    explicit ReportLinkServer(const std::string& okType = "text/html")
    {
        server.server().Get("/ok", [okType](const httplib::Request&, httplib::Response& response) {
            response.set_content("<p>ok</p>", okType);
        });
        server.server().Get("/missing", [](const httplib::Request&, httplib::Response& response) {
            response.status = 404;
        });
        server.start();
    }
    std::string url(const std::string& path) const { return server.url(path); }
    // Paragraphs linking to the paths of the server.
    std::string links(const std::vector<std::string>& paths) const
    {
        std::string html;
        for (const std::string& path : paths) html += "<p><a href=\"" + url(path) + "\">x</a></p>\n";
        return html;
    }

private:
    LocalHttpServer server;
};

class BatchReportFixture : public BatchJobFixture {
protected:
    BatchReportFixture()
    {
        options().flags2 = WizardFlags2::Default & ~WizardFlags2::AutoDeleteReportFiles;
        setFlags40(WizardFlags40::OnlyErrorOrWarningResults, false);
        setFlags40(WizardFlags40::EnableLinkChecking, false);
    }

    void setFlags40(uint32_t bits, bool on)
    {
        const uint32_t flags = options().currentFlags40();
        options().setCurrentFlags40(on ? flags | bits : flags & ~bits);
    }
    void setFlags2(uint32_t bits, bool on) { options().flags2 = on ? options().flags2 | bits : options().flags2 & ~bits; }

    BatchWizTargetClass* page(const std::string& name, const std::string& body, const std::string& title = "t")
    {
        const std::string html = "<!DOCTYPE html>\n<html lang=\"en\"><head><title>" + title +
                                 "</title></head><body>\n" + body + "\n</body></html>\n";
        return target(file(name, html.c_str()), BatchWizTargetClass::File);
    }

    std::string bytes(const std::string& name) const
    {
        std::ifstream in(path("reports/" + name), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool exists(const std::string& name) const { return std::filesystem::exists(path("reports/" + name)); }
    // A page as text without its byte-order mark.
    std::string report(const std::string& name) const
    {
        const std::string all = bytes(name);
        return all.rfind("\xEF\xBB\xBF", 0) == 0 ? all.substr(3) : all;
    }
    std::set<std::string> reportFiles() const
    {
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(path("reports")))
            names.insert(entry.path().filename().string());
        return names;
    }
    static int occurrences(const std::string& text, const std::string& part)
    {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
        return n;
    }
    static bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
    // The run's start "time on date", from its first line.
    std::pair<std::string, std::string> startTimeAndDate() const
    {
        const int at = window.find(u"Begin processing at ");
        if (at < 0) return {};
        const std::string line = toUtf8(window.lines[static_cast<std::size_t>(at)].text);
        const std::smatch match = [&] {
            std::smatch m;
            std::regex_search(line, m, std::regex("Begin processing at (.*) on (.*) with "));
            return m;
        }();
        return {match[1].str(), match[2].str()};
    }
};
