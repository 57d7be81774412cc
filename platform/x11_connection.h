// The window's X connection, when SDL runs on X11.
#pragma once

// When the video driver is "x11": a lost connection to the X server (it
// ended or was killed) is said in one note on standard error, instead of
// Xlib's own line, and ends the program with 1.  Any other driver: nothing.
void watchX11Connection(const char* videoDriver);
