// The program Valmero: its entry. The start-up and shut-down steps around the main window are
// in ShellStartup.h.
#pragma once

// The whole program: single instance, start-up, message loop, shut-down. Returns the exit
// code.
// registerEditors: the frames of the method editors, which stand on the shell and so are
// linked into the program rather than into the shell's library.
int RunValmero(int argc, char **argv, void (*registerEditors)() = nullptr);
