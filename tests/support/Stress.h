// What the lifetime stress tests share: how many rounds to run (1,000, or
// ZENKA_STRESS_ROUNDS) and a bounded wait for a condition.
#ifndef TESTS_SUPPORT_STRESS_H
#define TESTS_SUPPORT_STRESS_H

#include <chrono>
#include <cstdlib>
#include <thread>

namespace stress {

inline int Rounds()
{
    const char* n = std::getenv("ZENKA_STRESS_ROUNDS");
    return n && std::atoi(n) > 0 ? std::atoi(n) : 1000;
}

// Polls pred every millisecond for up to ms milliseconds; its last answer.
template <class Pred>
bool WaitUntil(Pred pred, int ms = 5000)
{
    for (int i = 0; i < ms && !pred(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return pred();
}

}  // namespace stress

#endif
