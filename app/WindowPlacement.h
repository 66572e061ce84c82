// The main window's placement in "dialogs.ini", section "MainForm": "Left", "Top", "Width",
// "Height", "Maximized". Other sections of the file are kept as they are.
#pragma once

#include <string>

struct TWindowPlacement {
    bool Stored = false;  // the section has "Top": the values below were read
    int Left = 0;
    int Top = 0;
    int Width = 1024;
    int Height = 768;
    bool Maximized = true;
};

// Reads the section from ini text; an absent or unreadable value takes its default.
TWindowPlacement ParseWindowPlacement(const std::string &ini);
// The ini text with the "MainForm" section replaced (or appended).
std::string FormatWindowPlacement(const std::string &ini, const TWindowPlacement &placement);

TWindowPlacement ReadWindowPlacement(const std::string &path);
// Through a temporary file and a rename; false with error when it cannot be written.
bool WriteWindowPlacement(const std::string &path, const TWindowPlacement &placement, std::string *error = nullptr);
