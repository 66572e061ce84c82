// Common definitions of the control library: the process-wide configuration record
// (colours, editing switches, the shared undo stack and the application's hooks),
// the enumerations of the data-bound controls and rounding of displayed numbers.
#pragma once

#include <cstdint>

class TQXComponent;
class TQXUndoStack;

// 0x00BBGGRR as stored in the options; the library's widgets convert at paint time.
using TColor = uint32_t;

// The system colours the defaults are taken from. The Qt layer installs a provider that
// reads the application palette; without one the classic desktop colours are used.
enum class eSysColor : uint8_t { Highlight, HighlightText, Window, WindowText, ButtonFace, ButtonShadow };
using TQXSysColorProc = TColor (*)(eSysColor which);
void SetSysColorProvider(TQXSysColorProc proc);
TColor GetSysColor(eSysColor which);

// A hook receives the control or form that caused the event.
using TQXHook = void (*)(TQXComponent *sender);

enum eExtraLineStyle : uint8_t { elsTable = 0, elsGrid = 1, elsFirstGrid = 2, elsAutomatic = 3 };

// One record for the whole process (see Globals). Field order follows the options'
// colour groups, which overwrite whole groups at once.
struct TQXConfig {
    TColor ActiveColor = 0;
    TColor InactiveColor = 0;
    TColor EditedColor = 0;
    TColor DisabledColor = 0;
    TColor ActiveFontColor = 0;
    TColor InactiveFontColor = 0;
    TColor EditedFontColor = 0;
    TColor DisabledFontColor = 0;
    TColor ListColor = 0;
    TColor ListSelectedColor = 0;
    TColor ListFontColor = 0;
    TColor ListSelectedFontColor = 0;
    TColor ButtonColor = 0;
    TColor ButtonFocusColor = 0;
    TColor ButtonDownColor = 0;
    TColor GridButtonDisabledColor = 0;
    TColor ButtonFontColor = 0;
    TColor ButtonFocusFontColor = 0;
    TColor ButtonDownFontColor = 0;
    TColor ButtonDisabledFontColor = 0;
    TColor GridCheckColor = 0;
    TColor CheckActiveColor = 0;
    TColor GridCheckDisabledColor = 0;
    TColor CheckFontColor = 0;
    TColor CheckActiveFontColor = 0;
    TColor TabColor = 0;
    TColor ActiveTabColor = 0;
    TColor FocusedTabColor = 0;
    TColor TabFontColor = 0;
    TColor ActiveTabFontColor = 0;
    // Null: controls edit and store but record no undo.
    TQXUndoStack *UndoStack = nullptr;
    bool ZoomEnabled = false;
    int32_t ZoomPercent = 100;
    bool OverwriteMode = false;
    bool UseNumberSeparators = true;
    bool ClearOnFirstKey = true;
    bool RichTextResetFont = true;
    uint32_t DefaultFontSize = 9;
    const char *DefaultFontName = "Arial";
    // elsAutomatic here counts as elsTable (see EffectiveExtraLineStyle).
    uint8_t DefaultExtraLineStyle = elsTable;
    // True while a selection control's drop-down menu is tracked; autosave stays quiet.
    bool PopupMenuActive = false;
    TQXHook ActiveHook = nullptr;
    TQXHook EditedHook = nullptr;
    TQXHook InactiveHook = nullptr;
    TQXHook SelectHook = nullptr;
    TQXHook UnselectHook = nullptr;
    TQXHook DataChangedHook = nullptr;
    TQXHook FormActivatedHook = nullptr;

    TQXConfig() { SetDefaults(); }
    // Every field as at library start: colours from the system colours, hooks and
    // undo stack cleared.
    void SetDefaults();
};

// Never null while the library runs; the application installs its hooks and undo stack.
extern TQXConfig *Globals;

// Calls a hook of Globals when one is installed.
void CallHook(TQXHook TQXConfig::*hook, TQXComponent *sender);

// A sheet's extra-line style: its own, or the library default when automatic.
eExtraLineStyle EffectiveExtraLineStyle(uint8_t sheetStyle);

// What a control does in a grid.
enum eControlFunction : uint8_t { cfNormal, cfGridPattern, cfGridControl };
// How explicit neighbours and the spatial search combine.
enum eSkipOrder : uint8_t { soAlwaysAuto, soFirstAuto, soAlwaysManual, soFirstManual, soSendMessage };
enum eAlignment : uint8_t { almLeft, almCenter, almRight, almTop, almBottom, almNone };
// Display state of a control.
enum eStatus : uint8_t { stInactive = 0, stActive = 1, stEdited = 2 };
// A store by the user raises events; a quiet store (undo, application code) does not.
enum eSetOperation : uint8_t { sopUser = 0, sopQuiet = 1 };
