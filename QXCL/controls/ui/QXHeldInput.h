// Running events inside a command without the user's input: a command holds its document
// until it ends, so a key, click or close request that ran inside it (Ctrl+F4 closing the
// document) would pull the document from under it. The window system keeps such input queued
// and delivers it once the command has returned to the main loop.
#pragma once

class QWidget;

// Paints what waits to be painted and finishes window-system work (exposures, geometry);
// keys, clicks, close requests, timers and sockets wait.
void RunEventsWithoutInput();

// Shows the widget painted now, as a notice is while the work behind it runs: waits (a
// bounded while) for the window system to expose it, then paints it.
void PaintWithoutInput(QWidget *widget);

// How many RunEventsWithoutInput are running; an event loop that runs outside them takes the
// user's input (a dialog's, a progress window's).
int InputHeldDepth();
