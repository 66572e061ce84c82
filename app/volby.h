// The options object: every user setting of Valmero as one data object of DC_OPTIONS with
// twelve groups, stored as "Options.dat" in the user-data folder.
//
// The object lives for the whole process (created on first use, saved and freed at
// shut-down). The passwords (SMTP and the comparables deposit's) are kept out of
// "Options.dat": the desktop's secret service keeps them where the program installed one
// (OptionsSecretStore), else a file readable by the user alone beside it ("Options.secret",
// see SaveOptions), so the options file can be copied or mailed without giving them away.
#pragma once

#include "ProgramOptions.h"
#include "QXString.h"

#include <cstdint>

class TQXDataObject;
class TQXDataClass;
class TSecretStore;
class TStream;

extern TQXDataClass DC_ADRESAR, DC_USER, DC_PROGRAM, DC_PAGE, DC_PRINT, DC_COUNT, DC_COLOR, DC_YB_OPTION,
    DC_ZD_FILTR_OPTIONS, DC_ZD_OPTIONS, DC_KOMUNIKACE, DC_DPN_SHARE, DC_DPN_OPTIONS, DC_OPTIONS;

// Registers the option classes (idempotent). "Znalec" of DC_USER is the document model's
// address class "DC_ADRESA" (GetAdresaClass), registered here too.
void RegisterOptionsDataClasses();
void UnRegisterOptionsDataClasses();

// 0: the whole options object; 1 to 12: a group; anything else null. Creates the object on
// first use. The objects belong to the options object.
TQXDataObject *GetOptionsGroup(uint8_t index);

// The group of the given options object (e.g. the options dialog's working copy).
TQXDataObject *GetOptionsGroupOf(TQXDataObject *options, uint8_t index);

// What LoadOptions found. A file that cannot be read (damaged, or written by a newer program)
// is moved aside to Rejected and the defaults stay; Warning is the Czech notice to show.
struct TOptionsLoadResult {
    bool Loaded = false;   // "Options.dat" existed and was read
    TQXString Rejected;    // path the unreadable file was moved to, empty otherwise
    TQXString Warning;     // Czech notice for the user, empty when all went well
};

// Reads "Options.dat" into the options object, the passwords from where they are kept, and
// applies the fix-ups (colours and editor switches into the control library, zero margins, the autosave
// interval). A deposit password found in clear in "Options.dat" is moved to where passwords
// are kept and the file rewritten without it. Never throws for a bad file.
TOptionsLoadResult LoadOptions();
// Reads one "Options.dat" record into options; throws the library's exception for a record
// that cannot be read or holds no DC_OPTIONS, leaving options unchanged.
void ReadOptionsRecord(TStream &stream, TQXDataObject *options);
// Writes the passwords where they are kept, then the options object through a temporary
// file and a rename (mode 0600). Throws EFCreateError with the cause when the folder cannot
// be written.
void SaveOptions();
void FreeOptions();
// Index 0 resets all twelve groups, 1 to 12 one group, to the defaults computed now.
void ResetOptionsGroup(TQXDataObject *options, uint8_t index);
// "User2" when its "Enable" and the document's "SecondaryUser" are set, else "User".
TQXDataObject *GetExpertOptions(TQXDataObject *document);

// The fix-ups LoadOptions applies, usable on a working copy too.
void FixOptions(TQXDataObject *options);
// Copies the colour roles of the "Color" group into the control library's configuration.
void ApplyOptionColors(TQXDataObject *options);
// Copies the editor switches of "Program" ("Begin overwrite": the first key replaces an
// edit's text; "Edit tis space": thousand separators in number edits) into that configuration.
void ApplyEditorOptions(TQXDataObject *options);

// Autosave interval in milliseconds from "Interval AS" minutes: at least one minute (a
// shorter interval would keep the disk busy), 5 minutes when not a number.
uint32_t AutoSaveIntervalMs(double minutes);

// Folders as library text (Windows-1250, ending with '/'; QXToUtf8 gives the file-system
// path); the defaults of the "Adresar" group.
TQXString GetUserDataDir();       // "Adresar userdata" as stored
TQXString GetDefaultDataDir();    // $XDG_DATA_HOME/Valmero/
TQXString GetDefaultDocumentsDir(); // documents folder + "Posudky/"
TQXString GetProgramDir();        // the shipped program data
// Path of "Options.dat" and of the private file holding the passwords.
TQXString GetOptionsFile();
TQXString GetOptionsSecretFile();
// Where the passwords are kept: the desktop's secret service installed by the program at
// start-up; null (the default, and where no service runs): the private file alone. Should
// the service refuse to keep it, the file serves.
extern TSecretStore *OptionsSecretStore;

// The folders of the price catalogues, "Adresar URS" and "Adresar RTS" (library text ending
// with '/'): the lookups the program hands to the catalogues (TURS::SetFolderProc,
// TRTS::SetFolderProc) at start-up, so that the rules read the folders the options name
// without depending on the options. After the options change, the program drops the sets
// read (ReleaseInstance) so that the next use reads the new folders.
TQXString GetUrsCatalogueFolder();
TQXString GetRtsCatalogueFolder();

// Colour roles of the "Color" group: the system colour a role takes by default.
uint32_t DefaultRoleColor(int role);
