#pragma once

// errno of a failed system call, for the results that carry it.

#include <cerrno>

// errno when the failed call left one, else the fallback.
inline int ErrnoOr(int fallback)
{
    return errno != 0 ? errno : fallback;
}
