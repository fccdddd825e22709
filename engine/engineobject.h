#pragma once
// What a handle stands for: a configuration, a job or a result. Each answers
// the value families of its kind; the others fail (-1, or null for texts).
// The caller holds the object's lock around every call.

#include <cstdint>
#include <mutex>
#include <string>

enum class HandleKind { Configuration = 1, Job = 2, Result = 3 };

class EngineObject {
public:
    explicit EngineObject(HandleKind kind) : kind_(kind) {}
    virtual ~EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;

    HandleKind kind() const { return kind_; }
    std::recursive_mutex& lock() { return lock_; }

    virtual int32_t getFlag(int32_t id, uint32_t mask) { return -1; }
    virtual int32_t setFlag(int32_t id, uint32_t mask, bool value) { return -1; }
    virtual int32_t getInteger(int32_t id) { return -1; }
    virtual int32_t setInteger(int32_t id, int32_t value) { return -1; }
    virtual int32_t getIndexedInteger(int32_t id, int32_t index) { return -1; }
    virtual int32_t setIndexedInteger(int32_t id, int32_t index, int32_t value) { return -1; }
    virtual int32_t getKeyedInteger(int32_t id, const std::u16string& key) { return -1; }
    virtual int32_t setKeyedInteger(int32_t id, const std::u16string& key, int32_t value) { return -1; }
    virtual int32_t getArrayInteger(int32_t id, int32_t array, int32_t element) { return -1; }
    virtual const char16_t* getText(int32_t id) { return nullptr; }
    virtual int32_t setText(int32_t id, const char16_t* text) { return -1; }
    virtual const char16_t* getIndexedText(int32_t id, int32_t index) { return nullptr; }
    virtual const char16_t* getArrayText(int32_t id, int32_t array, int32_t element) { return nullptr; }
    virtual const char16_t* getKeyedText(int32_t id, const std::u16string& key) { return nullptr; }

private:
    HandleKind kind_;
    std::recursive_mutex lock_;
};
