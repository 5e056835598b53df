#pragma once

// The diagnostic log: one shared spdlog logger named "trickfour", plus a way for tests to capture lines.

#include <spdlog/logger.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The shared logger. Created on first use with a coloured stderr sink ("[time] [level] text") and a
// sink that feeds every live LogCapture. Its level is debug: stderr shows info and above, captures
// see debug and above. A line that no sink would keep (stderr off or below its level, and no capture
// alive) is dropped before it is formatted.
spdlog::logger& logger();

void logDebug(std::string_view text);
void logInfo(std::string_view text);
void logWarn(std::string_view text);
void logError(std::string_view text);
// Whether a line at this level would reach any sink now. A caller that builds a line's text from
// pieces asks first, so that a line nobody keeps costs no string.
bool logKept(spdlog::level::level_enum level);

// A number of seconds as log lines and messages show it: "3 s", "2.5 s", "0.125 s" (at most three
// decimals, no trailing zeros; never "3.000000").
std::string secondsText(double seconds);

// Turns the stderr output on or off (captures keep recording either way). Tests use it to stay quiet.
void setLogToStderr(bool enabled);
bool logToStderr();

// While alive, records every line written through the shared logger as "[level] text", e.g.
// "[warning] Preferences file ... is damaged". Captures may nest: every live capture records each line.
// Lines may arrive from other threads (the URL opener's reaper logs), so the record is locked.
class LogCapture {
public:
    using LineHandler = std::function<void(const std::string& line)>;
    LogCapture();
    // Hands each line to `onLine` as it comes (on the logging thread) instead of keeping it.
    explicit LogCapture(LineHandler onLine);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // A copy of the lines recorded so far, oldest first.
    std::vector<std::string> lines() const;
    bool contains(std::string_view fragment) const { return count(fragment) > 0; }
    // Number of recorded lines that contain the fragment.
    std::size_t count(std::string_view fragment) const;
    void clear();

    // Called by the logger's capture sink.
    void record(std::string line);

private:
    mutable std::mutex mMutex;
    std::vector<std::string> mLines;
    LineHandler mOnLine;
};

}  // namespace engine
