#pragma once

// The start-up trace: the log "ServiceStart" in which the service writes the
// named steps of its start, one line each (time stamp, "[E] " for errors).
// A desktop instance writes no trace. Writing never fails the start: a log
// that cannot be created or written is dropped silently. Every line also goes
// to the debug category of the program's start-up.

#include <QString>

#include <memory>

class TZubLog;

class TZubStartupTrace
{
public:
    // Levels of a line.
    static constexpr int Plain = 0;
    static constexpr int Error = 2;

    // Written only when enabled (the service mode decides by default).
    explicit TZubStartupTrace(bool enabled);
    ~TZubStartupTrace();
    TZubStartupTrace(const TZubStartupTrace &) = delete;
    TZubStartupTrace &operator=(const TZubStartupTrace &) = delete;

    bool IsEnabled() const { return m_enabled && m_log != nullptr; }
    void Trace(const QString &text, int level = Plain);
    // The file written last; empty before the first line.
    QString FileName() const;

private:
    bool m_enabled;
    std::unique_ptr<TZubLog> m_log;
};
