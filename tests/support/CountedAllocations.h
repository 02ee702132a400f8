#pragma once

// Counts heap allocations made while `g_CountAllocations` is set, by replacing the global
// operator new of the test program. Include it in exactly one file of a program.
#include <cstdlib>
#include <new>

namespace {
bool g_CountAllocations = false;
int g_Allocations = 0;
} // namespace

void* operator new(std::size_t size)
{
    if (g_CountAllocations) ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    if (g_CountAllocations) ++g_Allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
// Every form of new and delete is replaced together, so that memory always returns to the
// allocator it came from (a sorting buffer takes the nothrow form, over-aligned types the
// aligned one).
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_CountAllocations) ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    if (g_CountAllocations) ++g_Allocations;
    return std::malloc(size ? size : 1);
}
void* operator new(std::size_t size, std::align_val_t align)
{
    if (g_CountAllocations) ++g_Allocations;
    const std::size_t a = static_cast<std::size_t>(align);
    if (void* p = std::aligned_alloc(a, (size + a - 1) / a * a + (size ? 0 : a))) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t align) { return operator new(size, align); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
