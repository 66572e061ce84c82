// TQXReporter: the report engine. It merges RTF report templates, whose commands are
// hidden text, with the data objects on its data stack and returns one RTF report.
//
// A caller loads the catalogue (InitProfiles), selects the active profile, sets the
// number symbols, pushes data objects with InsertDataObj and calls ProcessTemplates.
// Templates are compiled once into TemplateStore and reused until Clear. The engine's
// four rich texts are headless documents. Everything runs on one thread; a merge is
// not re-entrant. Template language and catalogue layouts: docs/report.md.
#pragma once

#include "QXDataStack.h"
#include "QXReportCommand.h"
#include "QXReportValues.h"
#include "QXRichTextDoc.h"
#include "QXString.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

class TMemoryStream;
class TSouborProfilu;
struct SelItem;

// Included templates nest at most this deep: a template that includes itself would
// otherwise recurse until memory runs out.
inline constexpr int MaxIncludeDepth = 32;

struct TTemplateItem {
    std::string Name;
    int32_t Start = 0;  // position of the first character in TemplateStore
    int32_t Length = 0; // up to the end of the paragraph added after endtemplate
    // The template's own page setup and header and footer (with their fonts): a report
    // takes them from its main template, whatever was loaded after it.
    std::shared_ptr<const TWPDocument> Properties;
};

// Resets report data kept by the report functions between merges.
using TResetFce = void (*)();

class TQXReporter {
public:
    TQXReporter();
    ~TQXReporter();
    TQXReporter(const TQXReporter &) = delete;
    TQXReporter &operator=(const TQXReporter &) = delete;

    // --- state ---------------------------------------------------------------------------
    int32_t IdAktualnihoProfilu = 0;
    bool Busy = false;
    TQXRichTextDoc TemplateStore, Output, ValueText, Document;
    TWPCharAttr CurrentAttr;
    uint32_t BookmarkCount = 0;
    TDataStack DataStack;
    TQXString IndexMask;
    bool SkipLeadingBreak = false;
    bool MarkParagraphs = false;
    int32_t TableColumn = 0, TableRow = 0;
    bool InTable = false;
    // Catalogue files (UTF-8 paths); empty system names mean the defaults below.
    std::string ProfileFileName, UserProfileFileName, VariantFileName, UserVariantFileName;
    TReportSymbols Symbols;
    std::unique_ptr<TSouborProfilu> Catalogue;
    // The user's file was there and its reading failed: the user's part is not written over it
    // (loading the shipped part alone leaves this as it was).
    bool UserPartUnread = false;
    // Called at every include, so the windows stay responsive during a long report; a report
    // asked for from inside it gets null (Busy).
    std::function<void()> ProcessMessages;

    // --- data and callbacks ----------------------------------------------------------------
    void InsertDataObj(TQXDataObject *data) { DataStack.InsertDataObj(data); }
    void InsertFuncFce(TFuncFce f, const char *name);
    void InsertIfFce(TIfFce f, const char *name);
    void InsertForFce(TForFce f, const char *name);
    // Called at the start and at the end of every merge, so no report sees data a former one
    // left behind and what the report functions made lives as long as its merge.
    void InsertResetFce(TResetFce f);
    TFuncFce FindFuncFce(const char *name) const;
    TIfFce FindIfFce(const char *name) const;
    TForFce FindForFce(const char *name) const;
    TBookMarkItem *FindBMItem(unsigned long number) const;
    TTemplateItem *GetTemplateDesc(const char *name) const;

    // --- merge ---------------------------------------------------------------------------
    // The report as RTF, position at the end; null when a merge is running or the template
    // cannot be loaded (LastError says why). Raises EQXException for damaged templates
    // and for includes nested deeper than MaxIncludeDepth. However it ends, the data
    // stack is left without the frames of this merge and without the caller's objects.
    std::unique_ptr<TMemoryStream> ProcessTemplates(const char *name);
    // Why the last ProcessTemplates gave null; and included templates that were missing.
    const TQXString &LastError() const { return FLastError; }
    const std::vector<TQXString> &Warnings() const { return FWarnings; }

    // --- loading -----------------------------------------------------------------------------
    TTemplateItem *InsertTemplate(const char *name);
    std::unique_ptr<TTemplateItem> LoadOneTemplate(const char *name);
    std::unique_ptr<TMemoryStream> PreLoadTemplate(const char *name);
    void Clear();

    // --- values --------------------------------------------------------------------------
    void InsertChar(char c) { InsertCharEx(c, false); }
    void InsertCharEx(char c, bool superscript);
    void InsertCheckBox(bool on);
    void SetIndexMask(const TQXString &mask) { IndexMask = mask; }
    void GetIndexResult(TQXString &out, const char *list);

    // --- catalogue and profiles ------------------------------------------------------------
    void InitProfiles(bool systemOnly, bool skipBodies);
    void SaveProfiles(bool systemPart);
    void DeleteProfiles();
    void SetIdProfilu(int32_t id);
    std::unique_ptr<TMemoryStream> dejRtfVarianty(const char *name);
    SelItem *CreateProfilesSelItem() const;
    static void DestroyProfilesSelItem(SelItem *table);
    void UpdateStyles(TMemoryStream *) {}

    // The files actually used: the user-data copy of the system catalogue overrides the
    // program folder's shipped one; writes always go to the user-data folder.
    std::string SystemProfileFile() const;
    std::string SystemVariantFile() const;

private:
    struct TMergeState;
    void Merge(TMergeState &m, const TTemplateItem &main);
    void HandleCommand(TMergeState &m, TBookMarkItem &cmd);
    void CopyText(int32_t to, int32_t from);
    void check_table_entrance();
    void PlaceAttr(int32_t placeholder);
    // notation: the text is the program's own (superscript groups are read).
    void PlaceText(int32_t placeholder, const TQXString &text, bool notation = false);
    void InsertField(int32_t placeholder, const TBookMarkItem &cmd);
    void InsertRichValue(int32_t placeholder, const void *value);
    void InsertFileValue(int32_t placeholder, const void *value);
    void InsertJoinText(const TBookMarkItem &cmd);
    bool EvaluateCondition(const TBookMarkItem &cmd);
    void EndOfTemplatePart();
    // Whether the merged text ends with a paragraph break (the report's open paragraph is empty).
    bool MergedTextEndsWithBreak() const;
    int32_t FindNextMarker(int32_t from, uint32_t &marker) const;
    void Fail(const TQXString &reason);

    std::vector<std::unique_ptr<TBookMarkItem>> FBookmarks; // index = Number
    // The markers loading made, by marker number: their command's Number. A marker the
    // template's author wrote by hand is template text, whatever its text decodes to.
    std::map<uint32_t, int32_t> FCommandMarkers;
    TBookMarkItem *CommandOfMarker(uint32_t marker) const;
    std::vector<std::unique_ptr<TTemplateItem>> FTemplates;
    std::vector<std::pair<std::string, TFuncFce>> FFuncFces;
    std::vector<std::pair<std::string, TIfFce>> FIfFces;
    std::vector<std::pair<std::string, TForFce>> FForFces;
    std::vector<TResetFce> FResetFces;
    TQXString FLastError;
    std::vector<TQXString> FWarnings;
};

// The style-sheet rewrite of template loading: the default style gets the smallest free
// style number, so pasted template parts keep their own paragraph styles. Raises
// EQXException "Soubor <name> obsahuje chybná data." when the style sheet never closes.
std::string RewriteStyleSheet(const std::string &rtf, const char *name);
