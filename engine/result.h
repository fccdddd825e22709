#pragma once
// A result handle: read-only answers over what a run produced, apart from the
// message lines the program writes back (15001), the base of link resolution
// (9004) and the "keep less" marks (6005, 6021).

#include "engine/engineobject.h"
#include "engine/resultdata.h"

#include <memory>

class Result : public EngineObject {
public:
    explicit Result(ResultData data);

    int32_t getFlag(int32_t id, uint32_t mask) override;
    int32_t getInteger(int32_t id) override;
    int32_t setInteger(int32_t id, int32_t value) override;
    int32_t getIndexedInteger(int32_t id, int32_t index) override;
    int32_t setIndexedInteger(int32_t id, int32_t index, int32_t value) override;
    int32_t getKeyedInteger(int32_t id, const std::u16string& key) override;
    int32_t getArrayInteger(int32_t id, int32_t array, int32_t element) override;
    const char16_t* getText(int32_t id) override;
    int32_t setText(int32_t id, const char16_t* text) override;
    const char16_t* getIndexedText(int32_t id, int32_t index) override;
    const char16_t* getArrayText(int32_t id, int32_t array, int32_t element) override;
    const char16_t* getKeyedText(int32_t id, const std::u16string& key) override;

private:
    const Message* message(int32_t number) const;   // 1-based
    int32_t countOf(int32_t type) const;
    const NamedArray* array(int32_t index) const;

    ResultData data_;
    std::u16string base_;          // 9004
    std::u16string lastAbsolute_;  // the last 42001 answer, kept until the next question
    std::vector<std::unique_ptr<std::vector<std::u16string>>> exports_;  // 12005, newest last
    bool exportCurrent_ = false;
};
