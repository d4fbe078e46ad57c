#pragma once

// How long a task waits for its answer. A device that answers with an unexpected packet counter is
// falling behind, so the wait grows with each such answer and shrinks back once the counters agree.
class AnswerTimeout
{
public:
    static constexpr int minimumMs = 125;
    static constexpr int maximumMs = 425;
    static constexpr int stepMs = 100;

    int Current() const { return timeoutMs; }
    void Mismatch();
    void Match() { timeoutMs = minimumMs; }

private:
    int timeoutMs = minimumMs;
};
