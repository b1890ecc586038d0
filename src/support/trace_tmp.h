/*
 * Writes a line with monotonic milliseconds and a label to the file named by TIMER_TRACE.
 */
#pragma once
#include <cstdio>
#include <cstdlib>
#include <ctime>
inline void startupMark(const char *what) {
    /* Opened once, at the first call. */
    static FILE *out = std::getenv("TIMER_TRACE") ? std::fopen(std::getenv("TIMER_TRACE"), "a") : nullptr;
    if (!out) return;
    timespec t; clock_gettime(CLOCK_MONOTONIC, &t);
    std::fprintf(out, "MARK %.3f %s\n", t.tv_sec * 1e3 + t.tv_nsec / 1e6, what);
    std::fflush(out);
}
