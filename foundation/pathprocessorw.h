#pragma once
// PathProcessorW: the static path and URL functions. Relative references found
// in documents and link lists are resolved into absolute URLs or file paths,
// names are split off URLs and paths, and texts are classified as URLs, local
// absolute paths or folders.
//
// File paths are native POSIX paths: the file-path separator mode uses
// kPathSep ("/") and "absolute" means a leading "/". The URL mode uses "/" as
// well. File names compare case-sensitively.

#include "foundation/strstorew.h"

class PathProcessorW {
public:
    // Flags of resolveRelativeUrl.
    static constexpr unsigned PathMode = 0x1;         // file paths
    static constexpr unsigned UrlMode = 0x2;          // URLs; PathMode wins when both are given
    static constexpr unsigned BaseIsDocument = 0x4;   // drop the base's last component first
    static constexpr unsigned SlashedPath = 0x8;      // a relative reference is a file path
    static constexpr unsigned KeepBaseIfRelative = 0x10;
    static constexpr unsigned FragmentKeepsDocument = 0x20;

    // Outcomes of resolveRelativeUrl.
    static constexpr int ClimbsAboveRoot = -1;
    static constexpr int FoldFailed = -3;

    // Makes a file path absolute against the working folder and folds "." and
    // ".." segments and doubled separators (no link is followed). Texts that
    // begin with "http:" or "https:" (any case) are left alone, as is a path
    // whose full form would exceed 4,095 characters.
    static void makeFullPath(StrStoreW& path);

    // Resolves `reference` against `base`; 0, ClimbsAboveRoot or FoldFailed
    // (the result is then empty). Raises when neither mode flag is given.
    static int resolveRelativeUrl(StrStoreW& result, const char16_t* base, const char16_t* reference,
                                  unsigned flags);

    // Resolves a network-path reference ("//host/...") against a base; the
    // result stays empty when the base has no scheme.
    static void makeAbsolute(StrStoreW& result, const StrStoreW& base, const StrStoreW& reference,
                             int* status);

    // Removes "/../" and "/./" segments (flags: PathMode or UrlMode). The
    // status becomes 0, or -2 with an empty result when ".." climbs above
    // what can be cut.
    static void foldDotSegments(StrStoreW& result, const char16_t* text, unsigned flags, int* status);

    // What follows the last separator (path mode: "/"; URL mode: "/" or ":");
    // false with the whole text when there is none.
    static bool getFileNamePart(StrStoreW& result, const char16_t* text, bool urlMode);

    // The last segment of a URL's path, without the query; a folder keeps its
    // closing "/". Flag 2 also drops a fragment.
    static void getUrlFileName(StrStoreW& result, const char16_t* url, unsigned flags);

    // The text without everything from its last '#' on / cut at its first '?'.
    // `url` may be the result's own text.
    static void removeFragment(StrStoreW& result, const char16_t* url);
    static void removeQuery(StrStoreW& result, const char16_t* url);

    // True when the trimmed text holds a ':' before any '/', '\' and its end.
    static bool isUrl(const char16_t* text);
    // True when the text begins with a scheme (a letter, then letters, digits,
    // '+', '-' or '.') and its ':', which stands before any '?'.
    static bool hasUrlScheme(const char16_t* text);
    // True when the text (up to its first '?') ends with a separator.
    static bool isFolderPath(const char16_t* text);
    // True for an absolute file path that does not name a folder.
    static bool isLocalAbsolutePath(const char16_t* text);
    // True for an absolute file path (flag 1 or flag 2).
    static bool isDrivePath(const char16_t* text, unsigned flags);

    // "file:" URL to a file path, percent escapes decoded; 1 when converted,
    // else 0 with the text unchanged.
    static int fileUrlToPath(StrStoreW& text);
    // A file path to its "file://" URL, percent-encoded.
    static void pathToFileUrl(StrStoreW& result, const char16_t* path);
};
