// The keys read while a walk runs: the user may stop it with Esc.
#pragma once

struct Screen;

// The stop request of a walk the user watches, showing `shown` at the
// poll's pace: a key typed meanwhile is read and dropped, and Esc (or the
// window closed) stops the walk.  Keys of --keys are left for the waits
// between the screens.
bool escTypedDuringWalk(const Screen& shown);
