// How the key-value store waits for its file and retries a failed save.
#pragma once

namespace Engine {

struct KeyValueStoreSettings {
    // [>= 0] Milliseconds SQLite waits for another connection's lock before it reports the file
    // busy. Opening and every flush run on the main thread, so a locked file can stall one frame
    // this long; once per retryDelay at most, as below.
    int busyTimeoutMs = 2000;
    // [>= 0] Seconds of real time after a failed flush before the next flush tries the file again;
    // flushes in between return false at once and the changes stay pending. Keeps a full disk or
    // a locked file from costing (and logging) every frame.
    double retryDelay = 10.0;
};

} // namespace Engine
