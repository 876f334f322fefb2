#pragma once
// Without TZ in the environment, the C library looks at /etc/localtime again
// (a file-system call) at every conversion of a local date and time, and Qt
// converts at every QDateTime it makes: a day of the agenda spent a fifth of
// its time there. Naming the same zone file once at start-up makes the library
// read it once. A TZ set by the user is kept.
void ReadLocalTimeZoneOnce();
