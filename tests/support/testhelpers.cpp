/*
 * Helpers shared by tests. Value and Execute each build a TfDAC module of their own for one call,
 * and TypeKeys sends synthetic key events directly to a widget. RunAtOnce starts a number of
 * threads that wait at a shared counter until all have started, then runs the job on each and
 * joins them all.
 */
#include "testhelpers.h"

#include <atomic>
#include <thread>
#include <vector>

#include "data/tfdac.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

bool ShowActive(QWidget& window)
{
    window.show();
    window.activateWindow();
    // Returns false when the window is not active within Qt Test's default wait.
    return QTest::qWaitForWindowActive(&window);
}

QString Value(const QString& sql)
{
    TfDAC module;
    return module.ComandoSelect(sql, "Default");
}

void Execute(const QStringList& statements)
{
    TfDAC module;
    for (const QString& sql : statements)
        module.ComandoExecute(sql, "Update");
    module.CommitUpdateTransaction();
}

void TypeKeys(QWidget* control, const QString& text)
{
    for (QChar c : text) {
        // With Qt::Key_unknown, the control can act only on the event's text, so each character
        // arrives as typed text, not as a key code.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(control, &press);
        QApplication::sendEvent(control, &release);
    }
}

void RunAtOnce(int count, const std::function<void(int)>& job)
{
    std::atomic<int> ready{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < count; ++i)
        threads.emplace_back([&, i] {
            // Each thread counts itself in and yields until all count threads have started. This
            // makes the jobs begin as close together as threads allow, and a count of zero starts
            // no thread.
            ++ready;
            while (ready < count)
                std::this_thread::yield();
            job(i);
        });
    // Joining every thread before returning keeps ready and job, captured by reference, alive for
    // as long as the threads use them.
    for (auto& thread : threads)
        thread.join();
}
