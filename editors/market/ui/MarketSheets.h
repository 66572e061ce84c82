// A sheet in a page laid out top to bottom: the sheet sizes itself to its rows and its holder
// passes that height on to the layout.
#pragma once

class QVBoxLayout;
class TQXSheet;

TQXSheet *LaidOutSheet(QVBoxLayout *page, const char *name, const char *reference);
