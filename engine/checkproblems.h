#pragma once
// What one of the engine's own checkers (style sheets, scripts) finds, before
// it becomes an engine message: the kind of problem, where it is, and the
// names it concerns.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

template <typename Issue>
struct CheckProblem {
    CheckProblem(Issue issue, int32_t line = 0, int32_t column = 0, int32_t length = 0, std::u16string subject = {},
                 std::u16string detail = {}, std::u16string extra = {})
        : issue(issue), line(line), column(column), length(length), subject(std::move(subject)),
          detail(std::move(detail)), extra(std::move(extra))
    {
    }

    Issue issue;
    int32_t line = 0;          // 1-based
    int32_t column = 0;        // 1-based UTF-16
    int32_t length = 0;        // UTF-16 units marked
    std::u16string subject;
    std::u16string detail;
    std::u16string extra;
};

// The problems of one check, at most `limit` of them; past it the check may
// stop early (`full`).
template <typename Issue>
struct CheckProblems {
    std::vector<CheckProblem<Issue>> list;
    std::size_t limit = 5000;
    bool stopped = false;      // the check was broken off (nesting too deep)

    bool full() const { return list.size() >= limit; }
    void add(CheckProblem<Issue> problem)
    {
        if (!full()) list.push_back(std::move(problem));
    }
};
