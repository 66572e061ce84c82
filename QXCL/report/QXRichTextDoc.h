// TQXRichTextDoc: the headless rich text of the report engine and of the rich-text control.
//
// It holds one word-processor document with an input position (the cursor) and offers
// the operations the control publishes: the copy and insertion operations the report
// engine builds its output with, and the calls the control passes to its editor.
// Positions count characters plus one per paragraph end (see WPDocument.h).
#pragma once

#include "QXString.h"
#include "WPDocument.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

class TStream;
class TQXStyleCollection;

// Reference given to an object character whose object waits in PendingObjects.
inline constexpr uint32_t WPPendingObjectRef = 1000;
// Tag of an image placeholder: its name names the picture on the data stack.
inline constexpr uint32_t WPImagePlaceholderTag = 999;

// What changes in ChangeAttrOfWord.
enum : uint32_t {
    wtcFont = 1,
    wtcSize = 2,
    wtcColor = 4,
    wtcBKColor = 8,
    wtcStyle = 16,    // the style set is replaced
    wtcAddStyle = 32, // the style bits are added
    wtcSubStyle = 64, // the style bits are removed
};

class TQXRichTextDoc {
public:
    TQXRichTextDoc();

    TWPDocument &Doc() { return FDoc; }
    const TWPDocument &Doc() const { return FDoc; }
    TWPDocument &GetHeader() { return FDoc; }

    // The paragraph-style collection the style numbers refer to; null: the document's own stylesheet.
    TQXStyleCollection *StyleCollection = nullptr;
    // Finds the file item of an image placeholder (the report engine looks on its data stack):
    // the name given is the placeholder name's first ten characters; gives the file's name and bytes.
    std::function<bool(const TQXString &name, TQXString &fileName, std::string &data)> FindImageFile;
    // Objects made while copying, inserted by PostProcess in the order of their characters.
    std::deque<std::unique_ptr<TWPObject>> PendingObjects;
    int32_t CurrentTableId = 0;
    bool ReadOnly = false;

    // --- positions -----------------------------------------------------------------------
    int32_t GetCharCount(bool withBreaks) const { return FDoc.GetCharCount(withBreaks); }
    TLocationInRichText GetLocation(int32_t pos) { return FDoc.GetLocation(pos); }
    bool SetLocation(const TLocationInRichText &location);
    int32_t GetParStart(const TWPParagraph *paragraph) const { return FDoc.GetParStart(paragraph); }
    int32_t GetCPPosition() const { return FAtEnd ? FDoc.GetCharCount(true) - 1 : FCP; }
    void SetCPPosition(int32_t pos);
    // The cursor to the end of the text, and kept there by insertions at it, without
    // counting the text: the report engine appends to a growing output all the time.
    void MoveToEnd();
    TWPParagraph *GetActivePar();
    int32_t GetCPColNr();
    int32_t CountParagraphs() const { return FDoc.CountParagraphs(); }

    // --- copying between documents ------------------------------------------------------------
    int32_t QXGetFontNr(const TQXRichTextDoc &source, int32_t fontNr);
    int32_t QXGetFontNr(const std::string &fontName);
    TWPParagraph *AddParagraph(TWPParagraph *after) { return FDoc.AddParagraph(after); }
    void CopyPar(const TQXRichTextDoc &source, const TWPParagraph *sourcePar, TWPParagraph *targetPar);
    // Stores the caller's copy state in this document and keeps it after the call, so that
    // InsertTextAtCP with a source reads and updates the same state: the variables must
    // outlive this document or be bound anew (BindCopyState).
    void CopyFrom(const TQXRichTextDoc &source, int32_t start, int32_t end, bool &inTable, int32_t &tableColumn,
                  int32_t &tableRow, bool &skipLeadingBreak, bool &markParagraphs);
    // Wires the copy state to the caller's variables (the report engine binds its own fields).
    void BindCopyState(bool &inTable, int32_t &tableColumn, int32_t &tableRow, bool &skipLeadingBreak,
                       bool &markParagraphs);
    void AppendTextIgnoreTables(const TQXRichTextDoc &source);
    void PostProcess();
    bool FootnoteFindNext(uint32_t &number, int32_t &pos) const;
    // notation: read a "{\super …}" group as superscript (the program's own code-list
    // texts); off, the text goes in as it stands.
    void InsertTextAtCP(const TQXString &text, const TWPCharAttr &attr, TQXRichTextDoc *source,
                        bool notation = true);
    void InsertFieldAtCP(const TQXString &name);

    // --- what the control passes to its editor --------------------------------------------------
    void Clear();
    void Assign(const TQXRichTextDoc &source);
    // Inserts the stream's RTF (or plain text) at the cursor.
    void LoadFromStream(TStream &stream);
    // In the save format: "RTF" (default) or "ANSI" (plain Windows-1250 text).
    void SaveToStream(TStream &stream) const;
    void SetSaveFormat(const std::string &name) { FSaveFormat = name; }
    std::string GetSaveFormat() const { return FSaveFormat; }
    void FastAppendText(const TQXRichTextDoc &source) { FDoc.AppendDocument(source.FDoc); }
    void FastCopyProperties(const TQXRichTextDoc &source) { FDoc.CopyProperties(source.FDoc); }
    // The font of text that brings none (an empty document, and after Clear); size in points.
    // chosen: the owner's own font for the text, which the program's default (chosen false)
    // no longer replaces.
    void SetDefaultFont(const std::string &name, int32_t size, bool chosen = true);
    bool DefaultFontChosen() const { return FDefaultChosen; }
    // The default font given to an empty text loaded in place of the document.
    void ReapplyDefaultFont();
    TWPCharAttr GetDefaultFont() const { return FDefaultAttr; }
    // The default font as text of doc takes it: its slot in doc's fonts (added when missing).
    TWPCharAttr DefaultFontIn(TWPDocument &doc) const;

    TWPCharAttr CPAttr();
    // Text at the cursor with the attributes; the cursor moves past it.
    void InsertText(const TQXString &text, const TWPCharAttr &attr);
    void DeleteChars(int32_t count);
    void FastInputParagraph();
    int32_t GetSelLength() const { return FSelLength; }
    void SetSelection(int32_t start, int32_t length);
    TQXString GetSelAsStr() const;
    void SetSelAsStr(const TQXString &text);
    TQXString GetCPWord();
    void SetCPWord(const TQXString &text);

    TQXString GetStyleNameForNr(int32_t nr) const;
    int32_t GetStyleNrForName(const TQXString &name) const;
    TQXString GetFontName(int32_t nr) const { return TQXString(FDoc.FontName(nr)); }
    int32_t GetFontNr(const TQXString &name) { return FDoc.FontNr(name.ToAnsiString()); }

    int32_t NewTable(const TQXString &name, int32_t gap, int32_t left, int32_t align);
    // A marker character at the cursor; returns its number (never 0).
    uint32_t FootNoteInsert(char character, uint8_t kind, const TQXString &text);
    TQXString FootNoteGet(uint32_t number) const;
    // A field at the cursor: its start character, the text, its end character.
    uint32_t InputField(char fieldChar, const TQXString &fieldText, const TQXString &fieldName);
    void InputTextFieldName(const TQXString &name);
    void ChangeAttrOfWord(const TQXString &word, const TWPCharAttr &attr, uint32_t whatToChange);

private:
    void CopyChars(const TQXRichTextDoc &source, const TWPParagraph &sourcePar, int32_t pos, int32_t count,
                   TWPParagraph &target);
    void TranslateAttr(const TQXRichTextDoc &source, TWPCharAttr &attr);
    uint8_t TranslateColor(const TQXRichTextDoc &source, uint8_t color);
    void WordBounds(int32_t &start, int32_t &end);

    TWPDocument FDoc;
    int32_t FCP = 0;
    // The cursor stands at the end of the text, wherever that is now (FCP is then stale).
    bool FAtEnd = false;
    void ResolveCursor();
    int32_t FSelLength = 0;
    std::string FSaveFormat = "RTF";
    TWPCharAttr FDefaultAttr;
    std::string FDefaultName;
    int32_t FDefaultSize = 0;
    bool FDefaultChosen = false;
    void ApplyDefaultFont();
    // The copy state last bound (by CopyFrom or BindCopyState); own stand-ins until then.
    // Null pointers stand for the own fields, so that moving the document keeps it sound.
    bool FOwnInTable = false, FOwnSkip = false, FOwnMark = false;
    int32_t FOwnColumn = 0, FOwnRow = 0;
    bool *FInTable = nullptr;
    int32_t *FTableColumn = nullptr;
    int32_t *FTableRow = nullptr;
    bool *FSkipLeadingBreak = nullptr;
    bool *FMarkParagraphs = nullptr;
    bool &InTableRef() { return FInTable ? *FInTable : FOwnInTable; }
    int32_t &TableColumnRef() { return FTableColumn ? *FTableColumn : FOwnColumn; }
    int32_t &TableRowRef() { return FTableRow ? *FTableRow : FOwnRow; }
    bool MarkParagraphsNow() const { return FMarkParagraphs ? *FMarkParagraphs : FOwnMark; }
    int32_t FTargetRow = 0; // row number of the table being built here
    // Set while CopyFrom moves into a paragraph from outside its cell (a paragraph break of
    // a non-table paragraph or of another cell): the cell is entered anew.
    bool FEnteringCell = false;
    // Fields and markers of other documents, once copied here: (source, number) -> number here.
    std::map<std::pair<const TWPDocument *, uint32_t>, uint32_t> FCopied;
};

// Re-evaluates every mail-merge field whose end lies in its own paragraph: getText gives the
// new shown text of a field by its name (false leaves the field as it is). The new text
// takes the attributes of the old one without the hidden bit. True when anything changed.
bool MergeFieldTexts(TWPDocument &doc, const std::function<bool(const std::string &name, std::string &text)> &getText);

// A field's name ("Name]") is a view of it, never its value: the view of a document or of one
// of its paragraphs with the merge fields' names for their texts.
TWPDocument WithFieldNames(const TWPDocument &doc);
TWPParagraph WithFieldNames(const TWPParagraph &p, const TWPDocument &doc);
// The texts (with their attributes) of doc's merge fields by field number, and put back into
// a paragraph of doc read from such a view; fields of other numbers stay as they are.
std::map<uint32_t, TWPParagraph> MergeFieldContents(const TWPDocument &doc);
void PutMergeFieldContents(TWPParagraph &p, const TWPDocument &doc, const std::map<uint32_t, TWPParagraph> &contents);
// The index in p of the character at index of shown, p with other texts in its merge fields;
// a place within a field's text stays within p's text of that field.
int32_t IndexBeyondFieldTexts(const TWPParagraph &shown, const TWPParagraph &p, const TWPDocument &doc, int32_t index);
