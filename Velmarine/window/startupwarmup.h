#pragma once
// Start-up work that the window's construction does not need done in its own order, done on a
// thread of its own while the main thread goes on: the icon theme's index read (the toolbar's
// first symbol lookups), the font database filled and the keychain's client library loaded;
// the main thread loads the image format plugins while it waits for the icons. Each is what
// the main thread would otherwise do on first use, with the same result; nothing is kept
// beyond what Qt and the loader keep anyway.

#include <future>
#include <thread>

class StartupWarmup {
public:
    // Starts the thread; the application object must exist.
    StartupWarmup();
    // Waits for the thread.
    ~StartupWarmup();
    StartupWarmup(const StartupWarmup &) = delete;
    StartupWarmup &operator=(const StartupWarmup &) = delete;

    // Waits until the icon theme's lookups are done: the icon loader is not to be shared
    // between threads, so no icon may be made on the main thread before this returns. While
    // it waits, the calling thread loads the image format plugins and starts the
    // accessibility bridge, which the window's first widgets would otherwise do.
    void awaitIcons();

private:
    std::promise<void> m_iconsDone;
    std::future<void> m_icons;
    std::thread m_thread;
};
