#pragma once
// Wall and processor time of a stretch of work. The benchmark machines are
// shared: the summaries compare processor time, which other programs' load
// does not stretch, and show wall time beside it.
#include <QElapsedTimer>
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
