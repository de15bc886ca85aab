#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

// Usage events. Nothing is reported on this platform; a test may install an
// observer to see which events the book logs (the product never does).
class ZvAnalytic {
public:
    // One event parameter's value, as far as the events need to tell it
    // apart: nested dictionaries and arrays are only named, never walked.
    struct Value {
        enum class Kind { Missing, String, Integer, Dictionary, Array, Other };
        Kind kind = Kind::Missing;
        std::string text;  // String
        int number = 0;    // Integer
    };
    // Event parameters in their key order.
    using Parameters = std::vector<std::pair<std::string, Value>>;
    using Observer = std::function<void(const std::string& call, const std::string& name)>;

    static void startSession(const char* key);
    static void endSession();
    static void setDebugLog(bool on);
    static void setSecureTransport(bool on);
    static void setSessionReportOnClose(bool on);
    static void setSessionReportOnPause(bool on);
    static void setAppVersion(const char* version);
    static void logEvent(const char* name);
    // Starts a timed event; logEventWithTimeEnded ends it.
    static void logEventWithTime(const char* name);
    static void logEventWithTimeEnded(const char* name);
    static void logEventWithParam(const char* name, const Parameters& parameters);
    static void logEventWithTimeWithParam(const char* name, const Parameters& parameters);

    // Null removes it.
    static void setObserver(Observer observer);

private:
    static void notify(const char* call, const char* name);
};
