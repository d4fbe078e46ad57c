#pragma once

#include <QtGlobal>

#if defined(__SANITIZE_THREAD__)
#define K70_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define K70_THREAD_SANITIZER 1
#endif
#endif

#ifdef K70_THREAD_SANITIZER
extern "C" void __tsan_acquire(void *addr);
extern "C" void __tsan_release(void *addr);
#endif

// An object that one thread hands to another through a queued signal. Qt is not built with the
// thread checker, so the order its event queue gives the two threads is invisible to it; these marks
// make that order visible, and a thread that touches an object after handing it over still shows up
// as a race. Without the checker they cost nothing.
class ThreadHandOver
{
public:
    // In the sending thread, once the object is complete and before the signal that carries it.
    static void Give(const void *object)
    {
#ifdef K70_THREAD_SANITIZER
        __tsan_release(const_cast<void *>(object));
#else
        Q_UNUSED(object)
#endif
    }

    // In the receiving thread, before the object is read.
    static void Take(const void *object)
    {
#ifdef K70_THREAD_SANITIZER
        __tsan_acquire(const_cast<void *>(object));
#else
        Q_UNUSED(object)
#endif
    }
};
