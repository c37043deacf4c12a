// The trading day an API object hands out with GetTradingDay: one buffer whose
// address never changes for the object's life, holding YYYYMMDD or "".
//
// The eight characters are written with one aligned 8-byte atomic store (the
// ninth byte is always NUL), and read the same way by Get, so a reader never
// sees a day made of two: a reader that copies the text while a login completes
// gets the old day or the new one. Any thread.
#ifndef FACADE_ORVUTRADINGDAY_H
#define FACADE_ORVUTRADINGDAY_H

#include <cstdint>
#include <cstring>

class COrvuTradingDay {
public:
    COrvuTradingDay() { std::memset(m_text, 0, sizeof m_text); }
    COrvuTradingDay(const COrvuTradingDay&) = delete;
    COrvuTradingDay& operator=(const COrvuTradingDay&) = delete;

    // The text, YYYYMMDD or "".
    const char* Get() const
    {
        (void)__atomic_load_n(WordPtr(), __ATOMIC_ACQUIRE);  // pairs with the store in Set
        return m_text;
    }

    // Sets the day to the first eight characters of day (null or "" for none;
    // a shorter text is kept as it is). Only writes when the day changes.
    void Set(const char* day)
    {
        char next[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (int i = 0; day && i < 8 && day[i] != '\0'; ++i) next[i] = day[i];
        Word value;
        std::memcpy(&value, next, sizeof value);
        if (__atomic_load_n(WordPtr(), __ATOMIC_RELAXED) != value)
            __atomic_store_n(WordPtr(), value, __ATOMIC_RELEASE);
    }

    // Whether the day now is the first eight characters of day.
    bool Is(const char* day) const { return std::strncmp(Get(), day ? day : "", 8) == 0; }

private:
    typedef uint64_t __attribute__((may_alias)) Word;
    Word* WordPtr() const { return reinterpret_cast<Word*>(const_cast<char*>(m_text)); }

    // 16-byte aligned, so that the whole text lies in one aligned 16-byte block
    // too (string copies read such blocks whole).
    alignas(16) char m_text[16];
};

#endif
