/*
 * Sends log text through one shared spdlog logger to two sinks, coloured stderr and a sink that
 * passes lines on to the live LogCapture objects. The logger and the flags beside it live in one
 * state object built on first use. A line first passes logKept, which reads two atomics to drop
 * text that neither sink would take, and then goes to the logger. Captures add themselves to the
 * sink when built and leave it when destroyed, so the count of captures and the sink's list change
 * together.
 */
#include "engine/log/log.h"

#include <cmath>

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <mutex>

namespace engine {
namespace {

// Forwards each formatted line to every live capture. The registry is guarded by the sink's own
// mutex (spdlog locks it around sink_it_), and captures register through the same lock.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    void add(LogCapture* capture) {
        std::lock_guard<std::mutex> lock(mutex_);
        mCaptures.push_back(capture);
    }
    void remove(LogCapture* capture) {
        std::lock_guard<std::mutex> lock(mutex_);
        mCaptures.erase(std::remove(mCaptures.begin(), mCaptures.end(), capture), mCaptures.end());
    }

protected:
    // Runs with the sink's mutex held, so a capture's line handler must not log through this
    // logger or create or destroy a LogCapture: each would lock the same non-recursive mutex
    // again. The line is built from the raw payload, so the logger's pattern and its timestamp do
    // not appear in captures.
    void sink_it_(const spdlog::details::log_msg& msg) override {
        if (mCaptures.empty()) return;
        std::string line = "[";
        const auto levelName = spdlog::level::to_string_view(msg.level);
        line.append(levelName.data(), levelName.size());
        line += "] ";
        line.append(msg.payload.data(), msg.payload.size());
        for (LogCapture* capture : mCaptures) capture->record(line);
    }
    void flush_() override {}

private:
    std::vector<LogCapture*> mCaptures;
};

struct LogState {
    std::shared_ptr<spdlog::sinks::stderr_color_sink_mt> stderrSink;
    std::shared_ptr<CaptureSink> captureSink;
    std::shared_ptr<spdlog::logger> logger;
    std::atomic<bool> toStderr{true};
    // Live captures; with none and stderr off, a line would be formatted only to be dropped.
    std::atomic<int> captures{0};
};

// Used both as the stderr sink's level and in logKept; the two must agree, or logKept would drop
// lines that stderr shows.
constexpr spdlog::level::level_enum STDERR_LEVEL = spdlog::level::info;

LogState& state() {
    static LogState* s = [] {
        auto* st = new LogState;  // never destroyed: lines may be logged during static destruction
        st->stderrSink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
        st->stderrSink->set_level(STDERR_LEVEL);
        st->captureSink = std::make_shared<CaptureSink>();
        st->captureSink->set_level(spdlog::level::trace);
        st->logger = std::make_shared<spdlog::logger>(
            "trickfour", spdlog::sinks_init_list{st->stderrSink, st->captureSink});
        st->logger->set_pattern("[%H:%M:%S.%e] [%^%l%$] %v");
        st->logger->set_level(spdlog::level::debug);
        return st;
    }();
    return *s;
}

}  // namespace

spdlog::logger& logger() {
    return *state().logger;
}

// With stderr on and no capture alive, a debug line passes should_log but is below info, so the
// result is false; one live capture makes it true.
bool logKept(spdlog::level::level_enum level) {
    const LogState& s = state();
    if (!s.logger->should_log(level)) return false;
    return s.captures.load(std::memory_order_relaxed) != 0 ||
           (s.toStderr.load(std::memory_order_relaxed) && level >= STDERR_LEVEL);
}

namespace {
void logLine(spdlog::level::level_enum level, std::string_view text) {
    // Passed as a string view, the text is the payload itself, so braces in it are not read as
    // format fields.
    if (logKept(level)) state().logger->log(level, spdlog::string_view_t(text));
}
}  // namespace

void logDebug(std::string_view text) {
    logLine(spdlog::level::debug, text);
}
void logInfo(std::string_view text) {
    logLine(spdlog::level::info, text);
}
void logWarn(std::string_view text) {
    logLine(spdlog::level::warn, text);
}
void logError(std::string_view text) {
    logLine(spdlog::level::err, text);
}

void setLogToStderr(bool enabled) {
    LogState& s = state();
    s.toStderr = enabled;
    // The flag alone is not enough: while a capture is alive logKept lets lines through, and only
    // the sink's own level then keeps them off stderr.
    s.stderrSink->set_level(enabled ? STDERR_LEVEL : spdlog::level::off);
}

bool logToStderr() {
    return state().toStderr.load();
}

LogCapture::LogCapture() {
    state().captureSink->add(this);
    state().captures.fetch_add(1, std::memory_order_relaxed);
}

LogCapture::LogCapture(LineHandler onLine) : mOnLine(std::move(onLine)) {
    state().captureSink->add(this);
    state().captures.fetch_add(1, std::memory_order_relaxed);
}

LogCapture::~LogCapture() {
    state().captures.fetch_sub(1, std::memory_order_relaxed);
    // Waits for the sink's mutex, so a line being delivered on another thread is finished before
    // this object's members go.
    state().captureSink->remove(this);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(mMutex);
    return mLines;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(mMutex);
    mLines.clear();
}

void LogCapture::record(std::string line) {
    std::lock_guard<std::mutex> lock(mMutex);
    // The handler runs under mMutex, so it must not call lines(), count() or clear() on its own
    // capture. With a handler set nothing is stored, and count() stays 0.
    if (mOnLine) {
        mOnLine(line);
        return;
    }
    mLines.push_back(std::move(line));
}

std::size_t LogCapture::count(std::string_view fragment) const {
    std::lock_guard<std::mutex> lock(mMutex);
    return static_cast<std::size_t>(std::count_if(mLines.begin(), mLines.end(), [&](const std::string& line) {
        return line.find(fragment) != std::string::npos;
    }));
}

std::string secondsText(double seconds) {
    if (!std::isfinite(seconds)) return "? s";
    // The decimal point stops the trimming, so 10 goes "10.000", "10.", "10" and keeps its own
    // zero. A tiny negative such as -0.0001 rounds to "-0.000" and ends as "0".
    std::string text = fmt::format("{:.3f}", seconds);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    if (text == "-0") text = "0";
    return text + " s";
}

}  // namespace engine
