// Heap allocation counting, for the tests and benchmarks that show a path
// allocates nothing.
//
// Include this header in exactly one source file of a program: it replaces the
// global operator new/delete and the C allocator (malloc, calloc, realloc, free
// and the aligned forms) of the whole process, the libraries loaded with it
// included, by versions that count every allocation and pass it on to the C
// library. AllocCount() reads the count. Not for sanitizer builds, which bring
// allocators of their own (ALLOCOUNT_AVAILABLE is 0 there and nothing is
// replaced).
#ifndef TESTS_SUPPORT_ALLOCCOUNT_H
#define TESTS_SUPPORT_ALLOCCOUNT_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define ALLOCOUNT_AVAILABLE 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define ALLOCOUNT_AVAILABLE 0
#endif
#endif
#ifndef ALLOCOUNT_AVAILABLE
#define ALLOCOUNT_AVAILABLE 1
#endif

namespace allocount {
inline std::atomic<uint64_t>& Counter()
{
    static std::atomic<uint64_t> count{0};
    return count;
}
inline void Note() { Counter().fetch_add(1, std::memory_order_relaxed); }
}  // namespace allocount

// Allocations made so far in the process, on every thread.
inline uint64_t AllocCount() { return allocount::Counter().load(std::memory_order_relaxed); }

#if ALLOCOUNT_AVAILABLE

extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

extern "C" {
void* malloc(size_t n)
{
    allocount::Note();
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t m)
{
    allocount::Note();
    return __libc_calloc(n, m);
}
void* realloc(void* p, size_t n)
{
    allocount::Note();
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t a, size_t n)
{
    allocount::Note();
    return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n)
{
    allocount::Note();
    return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n)
{
    allocount::Note();
    void* p = __libc_memalign(a, n);
    if (!p) return 12;  // ENOMEM
    *out = p;
    return 0;
}
}

// operator new goes to the counted malloc above; one allocation, one count.
void* operator new(size_t n)
{
    void* p = malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n) { return operator new(n); }
void* operator new(size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new[](size_t n, const std::nothrow_t&) noexcept { return malloc(n ? n : 1); }
void* operator new(size_t n, std::align_val_t a)
{
    void* p = __libc_memalign(static_cast<size_t>(a), n ? n : 1);
    allocount::Note();
    if (!p) throw std::bad_alloc();
    return p;
}
void* operator new[](size_t n, std::align_val_t a) { return operator new(n, a); }
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, size_t) noexcept { free(p); }
void operator delete[](void* p, size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, size_t, std::align_val_t) noexcept { free(p); }

#endif  // ALLOCOUNT_AVAILABLE

#endif
