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
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
