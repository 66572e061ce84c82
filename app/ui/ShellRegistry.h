// The one place where the features hand the shell what it shows of them: the object window's
// header, the methods their windows show, the commands they add to the main window, the file
// names of what goes to the bank and whether the text store has texts for a field. Each
// feature's Register…Windows() fills it at start-up. Every entry is a recorded seam, so
// testsupport::HookGuard puts the whole table back and a test never leaves one set behind.
#pragma once

#include "QXHooks.h"
#include "QXString.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QWidget;
class TFMainWindow;
class TQXFrame;
class TQXImage;
class TQXMainFrame;
class TQXMethod;
class TQXReview;
class TQXCheckBox;
class TQXDataObject;
class TQXList;
class TQXSelection;
class TQXStringEdit;
struct SelItem;
struct TQXReviewInterfaceItem;

// The header frame of a valued object's editor and its controls, bound to the object's data
// ("Name", "Part index", "Method index", "Variant index", "Is used"); the cost editors make it.
struct TObjectHeader {
    TQXFrame *Frame = nullptr;
    TQXStringEdit *Name = nullptr;
    TQXSelection *Part = nullptr;
    TQXSelection *Method = nullptr;
    TQXSelection *Variant = nullptr;
    TQXCheckBox *Used = nullptr;
};

// How the header is made and laid out: its lines for a method (name shown or not) and its own
// part of a method change.
struct TObjectHeaderHooks {
    TObjectHeader (*Create)(QWidget *owner) = nullptr;
    void (*SetupForMethod)(TQXFrame *header, TQXMethod *method, bool showName) = nullptr;
    void (*MethodChanged)(TQXFrame *header, int64_t value, bool fromLoad) = nullptr;
};

// The name of a file handed to the bank (prefix, extension with its dot, in the document's
// folder). Without it, or when it gives none (a document without an estimate number), the
// PDF command proposes the document's own name in the save dialog.
using TExportFileNameProc = TQXString (*)(TQXReview *review, const TQXString &prefix, const TQXString &extension,
                                          bool inDocumentFolder);

// The method a window shows (a section page of a document window, the window of a list
// item); null when it shows none or is not of the feature asking.
using TShownMethodProc = TQXMethod *(*)(QWidget *window);

// The document a feature's window edits (a list item's window: its object's document); null
// when it is none of the feature's windows.
using TShownReviewProc = TQXReview *(*)(QWidget *window);

// What the bank tells the cost frame of its methodology: whether a property type belongs to its
// ordinary (not the internal) variant and whether a document is a review of the internal one.
struct TBankVariantHooks {
    bool (*OrdinaryPropertyType)(uint32_t code) = nullptr;
    bool (*InternalReview)(TQXReview *review) = nullptr;
};

// The URS price browser appending the structures the user picks to a list, the item of
// itemIndex (0 or more) shown first; its modal result.
using TUrsBrowserForListProc = int (*)(TQXList &target, int32_t itemIndex);

// A feature's own page of the options dialog, made inside parent on the dialog (whose working
// copy it edits) for the group the dialog then binds it to.
struct TOptionsPageMaker {
    const char *Group;
    TQXFrame *(*Make)(QWidget *dialog, QWidget *parent);
    bool operator==(const TOptionsPageMaker &) const = default;
};

// The equipment catalogue's names of a construction element's description: Fill adds to a
// combo box the entries of a decree index, building kind, element (from 1) and grade column;
// a name the user typed becomes the user's own entry, a chosen one is marked used.
struct TEquipmentCatalogueHooks {
    void (*Fill)(QWidget *combo, uint8_t decree, uint32_t kind, uint8_t construction, uint8_t column) = nullptr;
    void (*AddTyped)(const TQXString &name, uint32_t kind, uint8_t construction) = nullptr;
    void (*MarkUsed)(const TQXString &name, uint32_t kind, uint8_t construction) = nullptr;
};

// The attachment dialog's frames of the Word, Excel and PDF sheets, from the edition that has
// them (none: such a sheet shows no frame), and a frame's own file choice, run when a new sheet
// of it is added.
struct TAttachmentFrames {
    TQXMainFrame *(*Word)(QWidget *owner) = nullptr;
    TQXMainFrame *(*Excel)(QWidget *owner) = nullptr;
    TQXMainFrame *(*Pdf)(QWidget *owner) = nullptr;
    void (*ChooseFile)(TQXMainFrame &frame) = nullptr;
};

// The cost editors' sub-frames that other features' frames embed, made on owner and bound to
// the owner's data: the ownership share ("VPodil") and the price corrections ("Korekce"). None
// when the cost editors are not there.
struct TCostSubFrames {
    TQXFrame *(*Share)(QWidget *owner) = nullptr;
    TQXFrame *(*Corrections)(QWidget *owner) = nullptr;
};

// The address of a web service that the user sets on the options' page "Komunikace" (UTF-8):
// the one the service uses now, the fault of a new one (empty when it is fine), and keeping a
// new one as the user's own (an empty one removes it, and the machine's applies again; false
// when it could not be kept).
struct TServiceAddress {
    const char *Caption;  // Windows-1250
    std::string (*Current)();
    std::string (*Fault)(const std::string &address);
    bool (*Keep)(const std::string &address);
    bool operator==(const TServiceAddress &) const = default;
};

struct TShellRegistry {
    TQXSeam<TObjectHeaderHooks> ObjectHeader;
    TQXSeam<std::vector<TShownMethodProc>> ShownMethods;
    TQXSeam<std::vector<TShownReviewProc>> ShownReviews;
    // run at every edit in a document window before its figures are worked out: a page whose
    // object is not in the document yet puts it there once the user edited it
    TQXSeam<std::vector<void (*)(QWidget *window)>> PageEdited;
    // run on every main window as it is built: the features' menu and tool commands
    TQXSeam<std::vector<void (*)(TFMainWindow &)>> MainWindowCommands;
    TQXSeam<TExportFileNameProc> ExportFileName;
    // what the report of a document would print as not assessed (the bank's unanswered
    // risks), one a line; empty when nothing. The PDF and the print ask before going on.
    TQXSeam<TQXString (*)(TQXReview *review)> OutputWarning;
    // whether the text store has texts the rich-text field can take (parent: for a message
    // when the store cannot be read)
    TQXSeam<bool (*)(QWidget *parent, const QWidget *richText)> TextStoreOffers;
    // the features' own data: read at start-up once the options are loaded, written at
    // shut-down before the options are freed (each shows its own messages)
    TQXSeam<std::vector<void (*)()>> LoadUserData;
    TQXSeam<std::vector<void (*)()>> SaveUserData;
    // run once at start-up, once the main window is shown: the features' modules that live for
    // the whole run (each is made on first use too, should that come sooner)
    TQXSeam<std::vector<void (*)()>> AtStartup;
    // run at the program's end, after the documents are closed: the features' data classes
    // leave the registry
    TQXSeam<std::vector<void (*)()>> AtExit;
    // the RTF of the text store's default text of a category; empty when it has none
    TQXSeam<std::string (*)(uint16_t category)> DefaultText;
    TQXSeam<TBankVariantHooks> BankVariant;
    TQXSeam<TUrsBrowserForListProc> UrsBrowserForList;
    // pages of the options dialog the features build themselves, instead of its own fields
    TQXSeam<std::vector<TOptionsPageMaker>> OptionsPages;
    TQXSeam<TEquipmentCatalogueHooks> EquipmentCatalogue;
    // the user data's editors a document's page opens: a picture of the page in the photo editor
    // (true when the picture took the edit), and the dialog of the attachment record set as the
    // next form data (SetNextFormData), modal over parent
    TQXSeam<bool (*)(TQXImage &image)> EditPicture;
    TQXSeam<void (*)(QWidget *parent)> EditAttachment;
    TQXSeam<TAttachmentFrames> AttachmentFrames;
    TQXSeam<TCostSubFrames> CostSubFrames;
    // the services' addresses the options' page "Komunikace" shows, in the order registered
    TQXSeam<std::vector<TServiceAddress>> ServiceAddresses;
    // the bank's technicians the options offer (code, name), empty when the bank's list has no
    // rows; and the file the bank's administrator enters them in (for the notice)
    TQXSeam<std::vector<std::pair<int64_t, TQXString>> (*)()> BankTechnicians;
    TQXSeam<const char *> BankCodeListFile;
    // the selection table of the registered methodologies of the groups whose bits the mask
    // sets, each group under its heading (the caller owns it); the diary's "Metodika" choice
    TQXSeam<std::unique_ptr<SelItem[]> (*)(int32_t mask)> MethodologySelItems;
    // brings a page's flags up to date before a document window decides whether to list it
    TQXSeam<void (*)(TQXReview *review, TQXReviewInterfaceItem *item)> UpdateInterfaceItem;
    // the bank's form of a postal code the user typed (changed in place); without it a typed
    // code is kept as typed
    TQXSeam<void (*)(TQXString &text)> PostCodeFormat;
};

TShellRegistry &ShellRegistry();

// The method the window shows, asked of every feature. The frames' context (FrameContext.h)
// is the shell's from the start: host methods asked this way, documents through the shown
// reviews and the document and object windows.
TQXMethod *ShownMethod(QWidget *window);

// The text store's default text of the category put into the rich-text item of data; false
// when the store gives none, and the item stays as it is.
bool SetTextStoreDefault(TQXDataObject &data, const char *item, uint16_t category);
