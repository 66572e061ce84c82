// What the Qt program installs into the control library at start-up: message boxes
// shown with QMessageBox and the system colours of the application palette.
#pragma once

// The library's message boxes (QXMessageBox) become modal QMessageBoxes.
void InstallQtMessageSink();
// TQXConfig::SetDefaults then reads its system colours from the application palette.
void InstallQtSystemColors();
