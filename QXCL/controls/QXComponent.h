// What the library's logic knows of a control, form or frame: its kind tag and
// navigation flags. Widgets carry it as a second base next to their Qt class.
#pragma once

#include <cstdint>

// Kind tags: the owner chain, focus navigation and rebinding recognise components by these.
enum : uint32_t {
    QXTAG_IMAGELIST = 0x00020100,
    QXTAG_POPUPMENU = 0x00020300,
    QXTAG_TOOLBAR = 0x00020400,
    QXTAG_STATUSBAR = 0x00020500,
    QXTAG_TREEVIEW = 0x00020600,
    QXTAG_SCROLLBOX = 0x00020700,
    QXTAG_PAGECONTROL = 0x00020800,
    QXTAG_GRID = 0x00020900,
    QXTAG_MEMO = 0x00020A00,
    QXTAG_TABSHEET = 0x00020B00,
    QXTAG_FORM = 0x00020C00,
    QXTAG_FRAME = 0x00020D00,
    QXTAG_PANEL = 0x00020E00,
    QXTAG_TRACKBAR = 0x00021000,
    QXTAG_RICHTEXT = 0x00030100,
    QXTAG_MAINEDIT = 0x03010100,
    QXTAG_STRINGEDIT = 0x03010101,
    QXTAG_INTEDIT = 0x03010102,
    QXTAG_DOUBLEEDIT = 0x03010103,
    QXTAG_EXPEDIT = 0x03010104,
    QXTAG_MULTILINEEDIT = 0x03010105,
    QXTAG_BUTTON = 0x03010200, // also the image and the colour pick
    QXTAG_CHECKBOX = 0x03010300,
    QXTAG_RADIOBUTTON = 0x03010400,
    QXTAG_RADIOBUTTONG = 0x03010402,
    QXTAG_LABEL = 0x03010500,
    QXTAG_SELECTION = 0x03010600,
    QXTAG_COMBOBOX = 0x03010700,
    QXTAG_LISTBOX = 0x03010800,
    QXTAG_GROUPBOX = 0x03010900,
    QXTAG_DATASEQ = 0x03010B00,
    QXTAG_LISTVIEW = 0x03010C00,
};

// Navigation flags (bit 0: the search looks at it; bit 1: the search may stop and focus it).
enum : uint32_t {
    QXNAV_NAVIGABLE = 1,
    QXNAV_TARGET = 2,
    QXNAV_CONTROL = QXNAV_NAVIGABLE | QXNAV_TARGET,
};

class TQXComponent
{
  public:
    virtual ~TQXComponent() = default;

    uint32_t Tag = 0;
    uint32_t NavFlags = 0;
};
