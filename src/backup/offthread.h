#pragma once
// Runs a long piece of work on a thread of its own while the calling thread's
// event loop goes on (windows paint, timers fire); the work's failure is thrown
// again in the caller.
#include <QEventLoop>
#include <QThread>

#include <exception>
#include <memory>
#include <optional>

template <typename Work>
auto RunOffThread(Work work) -> decltype(work())
{
    using Result = decltype(work());
    std::optional<Result> result;
    std::exception_ptr failure;
    std::unique_ptr<QThread> thread(QThread::create([&] {
        try {
            result.emplace(work());
        } catch (...) {
            failure = std::current_exception();
        }
    }));
    QEventLoop loop;
    QObject::connect(thread.get(), &QThread::finished, &loop, &QEventLoop::quit);
    thread->start();
    loop.exec();
    thread->wait();
    if (failure)
        std::rethrow_exception(failure);
    return std::move(*result);
}
