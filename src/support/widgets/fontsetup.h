#pragma once

#include <thread>

// Reads the font configuration (fontconfig's files and caches: some five milliseconds) on a thread
// of its own while the application object connects to the display, rather than in the first text
// measurement of the first window, on the way to showing it. Made before QApplication and finished
// right after it, before anything measures text; fontconfig's set-up may run on any thread.
class FontSetUpAhead {
public:
    FontSetUpAhead();
    ~FontSetUpAhead();
    FontSetUpAhead(const FontSetUpAhead &) = delete;
    FontSetUpAhead &operator=(const FontSetUpAhead &) = delete;

    // Waits until the set-up is done; the first text measurement then finds it ready.
    void finish();

private:
    std::thread m_thread;
};
