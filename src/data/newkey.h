#pragma once
// New keys as the largest key plus 1. Reading the maximum and inserting happen
// in one unit of work on the update transaction; when another workstation took
// the same key first, the insert fails on the key, the work is rolled back and
// tried again with a fresh maximum after a short random pause. Retrying goes on
// until a time limit or a number of attempts, whichever comes first, so a busy
// moment never loses a write; only a database that stays blocked past them gives
// up, with a Portuguese message.
//
// Without contention every key is exactly the maximum plus 1. Workstations that
// have just collided would collide again on the next maximum, each round letting
// only one of them through after its commit; so a later retry takes a key a
// small random distance above the maximum instead, and the contenders write
// side by side. Keys then may skip a few numbers, which nothing relies on.
#include <QString>

#include <chrono>
#include <functional>
#include <stdexcept>

class FbError;
class TfxDAC;

class NewKeyTimeout : public std::runtime_error {
public:
    NewKeyTimeout();
};

// Another workstation's write got in the way: a key or unique value taken, a
// row locked or changed meanwhile.
bool IsKeyCollision(const FbError& error);

struct NewKeyOptions {
    // Which errors mean "taken meanwhile, try again"; errors not retried pass on.
    std::function<bool(const FbError&)> retry = IsKeyCollision;
    std::chrono::milliseconds timeLimit{30000};
    // The loop's own bound, whatever the clock does; with the pauses between
    // attempts the time limit normally comes first.
    int maxAttempts = 5000;
};

// Runs `write` with the new key (the result of maxSql plus 1, or a little more on
// a retry, see above) inside one unit of work and commits; returns the key
// written. `attempt` is 0 on the first try. `write` may throw to give up: the
// work is rolled back and the exception passes on.
int InsertWithNewKey(TfxDAC& module, const QString& maxSql,
                     const std::function<void(int key, int attempt)>& write, const NewKeyOptions& options = {});

// How far above the first choice a retry may look: 0 on the first attempt and
// the first retry, then a random distance that widens with each further attempt
// (keys, fit-in minutes).
int RetrySpread(int attempt);
