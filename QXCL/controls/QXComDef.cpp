/*
 * Holds the process-wide configuration record and fills it with defaults, taking system colours
 * from an installed provider or else from a fixed scheme. Controls reach the record through
 * Globals, and CallHook passes events to the application's functions stored there. Colours are
 * copied when SetDefaults runs, so a provider installed later changes GetSysColor at once but the
 * record only after another SetDefaults.
 */
#include "QXComDef.h"

#include "QXHooks.h"

namespace
{

// The classic desktop scheme: what a display-less process paints with.
TColor ClassicSysColor(eSysColor which)
{
    switch (which) {
    case eSysColor::Highlight:
        return 0x006A240A;
    case eSysColor::HighlightText:
        return 0x00FFFFFF;
    case eSysColor::Window:
        return 0x00FFFFFF;
    case eSysColor::WindowText:
        return 0x00000000;
    case eSysColor::ButtonFace:
        return 0x00C8D0D4;
    case eSysColor::ButtonShadow:
        return 0x00808080;
    }
    return 0;
}

TQXSysColorProc gSysColorProc = nullptr;

// Its constructor runs SetDefaults, which already reads gSysColorProc; that pointer is
// constant-initialised, so it is valid by then.
TQXConfig gConfig;

} // namespace

TQXConfig *Globals = &gConfig;

void SetSysColorProvider(TQXSysColorProc proc)
{
    // The first function captures the current provider by value and returns a closure that puts it
    // back; the second clears it.
    RegisterQXHook({[] {
                        return std::function<void()>([p = gSysColorProc] { gSysColorProc = p; });
                    },
                    [] { gSysColorProc = nullptr; }});
    gSysColorProc = proc;
}

TColor GetSysColor(eSysColor which)
{
    return gSysColorProc ? gSysColorProc(which) : ClassicSysColor(which);
}

void TQXConfig::SetDefaults()
{
    const TColor highlight = GetSysColor(eSysColor::Highlight);
    const TColor highlightText = GetSysColor(eSysColor::HighlightText);
    const TColor window = GetSysColor(eSysColor::Window);
    const TColor windowText = GetSysColor(eSysColor::WindowText);
    const TColor buttonFace = GetSysColor(eSysColor::ButtonFace);

    ActiveColor = highlight;
    InactiveColor = window;
    EditedColor = window;
    DisabledColor = buttonFace;
    ActiveFontColor = highlightText;
    InactiveFontColor = windowText;
    EditedFontColor = windowText;
    DisabledFontColor = windowText;
    ListColor = window;
    ListSelectedColor = highlight;
    ListFontColor = windowText;
    ListSelectedFontColor = highlightText;
    ButtonColor = buttonFace;
    ButtonFocusColor = highlight;
    // Red is in the low byte, so this is yellow, and 0x00FF0000 below is blue. These fixed values
    // ignore the provider.
    ButtonDownColor = 0x0000FFFF;
    GridButtonDisabledColor = buttonFace;
    ButtonFontColor = 0x00000000;
    ButtonFocusFontColor = 0x00FFFFFF;
    ButtonDownFontColor = 0x00FF0000;
    ButtonDisabledFontColor = 0x00808080;
    GridCheckColor = buttonFace;
    CheckActiveColor = 0x00FF0000;
    GridCheckDisabledColor = buttonFace;
    CheckFontColor = 0x00000000;
    CheckActiveFontColor = 0x00FFFFFF;
    TabColor = buttonFace;
    ActiveTabColor = GetSysColor(eSysColor::ButtonShadow);
    FocusedTabColor = 0x00FF0000;
    TabFontColor = 0x00000000;
    ActiveTabFontColor = 0x00FFFFFF;
    // The pointer is dropped without deleting the stack. Anything the application installed, hooks
    // included, must be set again after this call.
    UndoStack = nullptr;
    ZoomEnabled = false;
    ZoomPercent = 100;
    OverwriteMode = false;
    UseNumberSeparators = true;
    ClearOnFirstKey = true;
    RichTextResetFont = true;
    DefaultFontSize = 9;
    DefaultFontName = "Arial";
    DefaultExtraLineStyle = elsTable;
    PopupMenuActive = false;
    ActiveHook = nullptr;
    EditedHook = nullptr;
    InactiveHook = nullptr;
    SelectHook = nullptr;
    UnselectHook = nullptr;
    DataChangedHook = nullptr;
    FormActivatedHook = nullptr;
}

void CallHook(TQXHook TQXConfig::*hook, TQXComponent *sender)
{
    // The member pointer picks the field, so one function serves every hook, as in
    // CallHook(&TQXConfig::ActiveHook, sender).
    if (Globals && Globals->*hook)
        (Globals->*hook)(sender);
}

eExtraLineStyle EffectiveExtraLineStyle(uint8_t sheetStyle)
{
    if (sheetStyle != elsAutomatic)
        return static_cast<eExtraLineStyle>(sheetStyle);
    const uint8_t library = Globals ? Globals->DefaultExtraLineStyle : uint8_t(elsTable);
    // An automatic library default would otherwise leave the style undecided: sheet 3 with library
    // 1 gives elsGrid, sheet 3 with library 3 gives elsTable.
    return library == elsAutomatic ? elsTable : static_cast<eExtraLineStyle>(library);
}
