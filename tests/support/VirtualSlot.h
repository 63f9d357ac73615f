// SPDX-License-Identifier: MIT
#ifndef GVDECOR_TESTS_VIRTUALSLOT_H
#define GVDECOR_TESTS_VIRTUALSLOT_H

#include <QObject>

#include <cstddef>
#include <cstdint>
#include <cstring>

// The vtable slot of a virtual member function, read from its member pointer, so a test can
// check the order in which a class declares its virtuals (part of its binary interface).
// Returns -1 for a non-virtual function. Only the Itanium C++ ABI on x86 is understood;
// virtualSlotsKnown() says whether the answer means anything on this build, and elsewhere
// every answer is -1. GVDECOR_TESTS_UNKNOWN_ABI builds as such a platform would, here.
constexpr bool virtualSlotsKnown()
{
#if (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__) && !defined(_WIN32)            \
    && !defined(GVDECOR_TESTS_UNKNOWN_ABI)
    return true;
#else
    return false;
#endif
}

template<typename MemberFunction>
std::ptrdiff_t virtualSlot(MemberFunction function)
{
    if constexpr (!virtualSlotsKnown()) {
        // Other ABIs mark a virtual elsewhere in the pointer, or give it another size.
        static_cast<void>(function);
        return -1;
    } else {
        static_assert(sizeof(function) == 2 * sizeof(std::uintptr_t),
                      "not an Itanium member pointer");
        std::uintptr_t words[2];
        std::memcpy(words, &function, sizeof(words));
        // A virtual function is encoded as 1 + its byte offset in the vtable.
        if (!(words[0] & 1))
            return -1;
        return std::ptrdiff_t((words[0] - 1) / sizeof(void *));
    }
}

// The slot of the first virtual a direct QObject subclass declares: the one after QObject's last
// (the protected disconnectNotify, reached through a subclass).
inline std::ptrdiff_t firstSlotAfterQObject()
{
    struct Reach : QObject
    {
        static std::ptrdiff_t last() { return virtualSlot(&Reach::disconnectNotify); }
    };
    return Reach::last() + 1;
}

#endif
