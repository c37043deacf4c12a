// Text into the fixed char arrays of the records the simulator sends: cut to
// fit, always terminated, never written past the array.
#ifndef SIM_SIMTEXT_H
#define SIM_SIMTEXT_H

#include <cstddef>
#include <string>

namespace kvexsim {

template <size_t N>
void SimCopy(char (&dst)[N], const char* src)
{
    size_t i = 0;
    if (src)
        for (; i + 1 < N && src[i] != '\0'; ++i) dst[i] = src[i];
    dst[i] = '\0';
}

template <size_t N>
void SimCopy(char (&dst)[N], const std::string& src)
{
    SimCopy(dst, src.c_str());
}

}  // namespace kvexsim

#endif
