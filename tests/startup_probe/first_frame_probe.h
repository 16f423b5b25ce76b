#pragma once

// Linked into a program that the start-up benchmark runs: at the first frame that a Qt Quick
// window of the program presents, it writes one line to stdout,
//   first-frame <monotonic clock in ns> <peak resident memory in KiB>
// then, from the main thread, where the window's router stood (empty without one),
//   location <location>
// then, a second later (the page has finished what it does after its first frame), a second one,
//   settled <peak resident memory in KiB>
// and ends the program at once, without its tear-down. It installs itself when the application
// object is made; the program itself is unchanged.
