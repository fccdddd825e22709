#pragma once
// fileinfoextraclass: one web request of the program. What to ask for (address,
// agent, language, credentials, protocol version, cookie use), where the body
// goes, and what came back (redirect location, header lines, Content-Type,
// media type, charset, status). A document opened from the web keeps its
// record so that it can be fetched again; a batch target stores its record in
// its target list as a "<FIEC>" block or as a "fiec" node, the password
// protected for the current user.
//
// The agent and media-type texts are shared: the program-wide lists hold
// every distinct text once and records point at their entries. Entries are
// never removed while the program runs, so the pointers stay valid; the user
// interface and a batch run's control thread add to the lists under one lock.
//
// An interactive fetch (fetch) runs on the user-interface thread with a
// progress window that logs the exchange, and hands the finished download to
// the main window, or to a caller that waits for the end (state Waiting).

#include "foundation/filestorew.h"
#include "foundation/strstorew.h"

#include <memory>
#include <string>

class AddNewFileTabParmClass;
class CurlHttpClient;
class FileBodySink;
class JkNodeClassW;
class TUpdateCheckForm;

class fileinfoextraclass {
public:
    // Flags.
    static constexpr unsigned SendCredentials = 0x1;
    static constexpr unsigned Redirected = 0x2;
    static constexpr unsigned UseHttp10 = 0x4;
    static constexpr unsigned CookiesOff = 0x8;
    // State bits.
    static constexpr unsigned OpenAsDocument = 0x1;
    static constexpr unsigned HandToFileTab = 0x2;
    static constexpr unsigned Waiting = 0x4;
    static constexpr unsigned Done = 0x8;
    static constexpr unsigned Aborted = 0x10;
    static constexpr unsigned BinaryRefused = 0x20;
    // Results of fetch.
    static constexpr int FetchFailed = -1;
    static constexpr int NoHttps = -3;
    static constexpr int Busy = -4;
    static constexpr int NoProgressWindow = -5;
    // Flags of inheritSettings.
    static constexpr unsigned InheritAgent = 0x1;
    static constexpr unsigned InheritCredentials = 0x2;
    static constexpr unsigned InheritReferrer = 0x4;

    fileinfoextraclass();
    ~fileinfoextraclass();
    fileinfoextraclass(const fileinfoextraclass&) = delete;
    fileinfoextraclass& operator=(const fileinfoextraclass&) = delete;

    // The request and the response, without the charset, the header lines and
    // the parameter record; the own client is deleted and the progress window
    // forgotten (also when assigned to itself).
    void assign(const fileinfoextraclass& other);
    // Request settings of the page a followed link was found on; a null source resets them.
    void inheritSettings(const fileinfoextraclass* source, unsigned flags);
    int getCharsetCodePage(int fallback) const;
    int guessFileType() const;
    void clearResponse();
    // The client's Location becomes the redirect location; raises an Exception
    // for a null client.
    void takeRedirectLocation(CurlHttpClient* client);
    // Passes the response to an engine job: charset, Content-Type, header lines.
    void applyToHandle(int handle);

    // Stored forms. readFIEC reads from the line after "<FIEC>"; next receives
    // the index after "</FIEC>". Null when the lines end first.
    static fileinfoextraclass* readFIEC(FileStoreW& lines, int first, int* next);
    static fileinfoextraclass* LoadFromNode(JkNodeClassW* node);
    int writeFIEC(FileStoreW& lines) const;
    int saveToNode(JkNodeClassW* node) const;

    // The interactive fetch (webfetch.cpp). The caller sets bodyFile and state first.
    int fetch();
    void abort();
    int showResponseStatus();
    // The client's events.
    void HttpCliHeaderData(CurlHttpClient& client, std::u16string_view line);
    void HttpCliLocationChange(CurlHttpClient& client);
    void HttpCliCommand(CurlHttpClient& client, std::u16string_view command);
    void HttpCliCookie(CurlHttpClient& client, std::u16string_view data, std::u16string_view responseUrl);
    void HttpCliRequestDone(CurlHttpClient& client, int error);
    // The response headers are complete: the Content-Type, its media type and
    // its charset are taken from the client.
    void HttpCliHeaderEnd(CurlHttpClient& client);

    // The shared texts: the entry equal to the text, added when absent.
    static const StrStoreW* findAgent(std::u16string_view text);
    static const StrStoreW* findMediaType(std::u16string_view text);
    static const StrStoreW* defaultAgent();
    // Whether HTTPS can be fetched; replaced by tests that play a system without it.
    static bool (*sslAvailable)();

    StrStoreW url;
    StrStoreW acceptLanguage;
    StrStoreW referrer;
    StrStoreW userName;
    StrStoreW password;           // plain in memory only
    StrStoreW bodyFile;
    StrStoreW currentUrl;         // url without its fragment
    StrStoreW redirectLocation;
    unsigned flags = 0;
    std::unique_ptr<std::string> receivedData;   // a body kept in memory; absent for fetches into a file
    StrStoreW charset;
    unsigned state = 0;
    int result = 0;
    AddNewFileTabParmClass* fileTabParameters = nullptr;   // for HandToFileTab; not owned
    const StrStoreW* agent = nullptr;      // an entry of the agent list; null sends none
    const StrStoreW* mediaType = nullptr;  // an entry of the media-type list
    FileStoreW headerLines;
    StrStoreW contentType;
    TUpdateCheckForm* progressWindow = nullptr;   // not owned
    std::unique_ptr<CurlHttpClient> client;

private:
    void log(std::u16string_view line) const;
    void logLine(std::u16string_view first, std::u16string_view second) const;
    void startRequest();
    void showDialog(const StrStoreW& instruction, const char16_t* caption, const char16_t* footer);

    std::shared_ptr<FileBodySink> bodySink;
};
