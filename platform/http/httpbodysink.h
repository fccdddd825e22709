#pragma once
// Where an HTTP client puts a response body: a file or memory. The client
// writes from its worker thread while the owner may read, empty or swap the
// sink, so every operation takes the sink's own lock. The bodies of redirect
// responses that the client follows never reach the sink.

#include <cstdint>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>

class HttpBodySink {
public:
    virtual ~HttpBodySink() = default;

    // The size the response announces (Content-Length), before its first
    // bytes: room may be made for them.
    virtual void expect(std::uint64_t size) {}
    // Appends; false when the bytes cannot be kept (the request then fails).
    virtual bool write(const char* data, std::size_t size) = 0;
    // Empties the sink; later writes start at its beginning.
    virtual void clear() = 0;
    // Bytes held.
    virtual std::uint64_t size() const = 0;
};

class MemoryBodySink final : public HttpBodySink {
public:
    // A sink that holds at most `limit` bytes: a write beyond it keeps nothing
    // more, fails and marks the sink overflowed.
    explicit MemoryBodySink(std::size_t limit = SIZE_MAX) : limit_(limit) {}

    // Makes room for an announced body within the limit (and at most 32 MiB:
    // an announcement is not trusted further), so that a large body is not
    // copied as it grows.
    void expect(std::uint64_t size) override;
    bool write(const char* data, std::size_t size) override;
    void clear() override;
    std::uint64_t size() const override;

    // A copy of the bytes held.
    std::string data() const;
    // The bytes held, moved out; the sink is then empty.
    std::string take();
    bool overflowed() const;

private:
    const std::size_t limit_;
    mutable std::mutex mutex_;
    std::string data_;
    bool overflowed_ = false;
};

class FileBodySink final : public HttpBodySink {
public:
    // Creates the file anew (an existing one is truncated), readable by the
    // user only. Null with `error` set when it cannot be made.
    static std::shared_ptr<FileBodySink> create(const std::string& path, std::u16string& error);
    ~FileBodySink() override;

    bool write(const char* data, std::size_t size) override;
    void clear() override;
    std::uint64_t size() const override;

    const std::string& path() const { return path_; }
    // Closes the file; later writes fail.
    void close();

private:
    FileBodySink(std::string path, int fd) : path_(std::move(path)), fd_(fd) {}

    const std::string path_;
    mutable std::mutex mutex_;
    int fd_;
    std::uint64_t size_ = 0;
};
