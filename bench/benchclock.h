#pragma once
// Wall and processor time of a stretch of work. The benchmark machines are
// shared: the summaries compare processor time, which other programs' load
// does not stretch, and show wall time beside it.
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <ctime>

class BenchClock {
public:
    void start()
    {
        m_wall.start();
        m_cpu = ProcessCpuNs();
    }
    // Adds the time since start() to the totals.
    void stop()
    {
        m_wallTotal += m_wall.nsecsElapsed();
        m_cpuTotal += ProcessCpuNs() - m_cpu;
        ++m_count;
    }
    double wallMs() const { return m_count ? m_wallTotal / 1e6 / m_count : 0.0; }
    double cpuMs() const { return m_count ? m_cpuTotal / 1e6 / m_count : 0.0; }

private:
    static qint64 ProcessCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    QElapsedTimer m_wall;
    qint64 m_cpu = 0;
    qint64 m_wallTotal = 0;
    qint64 m_cpuTotal = 0;
    int m_count = 0;
};

struct BenchTimes {
    double wall = 0.0;
    double cpu = 0.0;
};

// The longest time the thread's event loop went without running a 1 ms timer,
// from start() to stop(): how long the user's window would have stood still.
class StallWatch {
public:
    StallWatch()
    {
        m_ticker.setTimerType(Qt::PreciseTimer);
        m_ticker.setInterval(1);
        QObject::connect(&m_ticker, &QTimer::timeout, [this] {
            m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
            m_sinceTick.restart();
        });
    }
    void start()
    {
        m_longestNs = 0;
        m_ticker.start();
        m_sinceTick.start();
    }
    // The longest stall in milliseconds.
    double stop()
    {
        m_longestNs = std::max(m_longestNs, m_sinceTick.nsecsElapsed());
        m_ticker.stop();
        return m_longestNs / 1e6;
    }

private:
    QTimer m_ticker;
    QElapsedTimer m_sinceTick;
    qint64 m_longestNs = 0;
};
