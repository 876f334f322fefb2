#pragma once
// The process's resident memory, from /proc/self/status, in KiB (0 when unreadable).
long ResidentKiB();
