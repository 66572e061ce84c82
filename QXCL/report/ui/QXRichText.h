// TQXRichText: the data-bound rich-text control.
//
// The word-processor document (TQXRichTextDoc) is what the control edits and stores; Qt's
// QTextEdit only shows it and takes the typing. Every block of the shown text knows the
// paragraph it was made from (WPSourceParProperty), and the blocks the user changed are
// marked, so storing takes untouched paragraphs from the document unchanged (hidden text,
// fields, markers, pictures, tags, table cells, styles) and merges only the changed ones.
// Operations on formatting (styles, dialogs, tags, the font reset) first bring the typing
// into the document (FlushEdits), change the document and show it again (RefreshView).
#pragma once

#include "QXRichTextDoc.h"
#include "QXRichTextMerge.h"
#include "QXViewOptions.h"
#include "QXWinControl.h"

#include <QImage>
#include <QTextEdit>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class QLabel;
class QMenu;
class TWPParStyle;
class TWPRtfStorage;
class TQXStyleCollection;

enum TQXResetFontMode : uint8_t { rfAutomatic, rfAllways, rfNever };
// How the view lays the text out: as wide as the control (normal) or as wide as the page's
// text area (the page modes).
enum TWPLayoutMode : uint8_t { wplayNormal, wplayPageGap, wplayLayout, wplayFullLayout, wplayShowManualPageBreaks };
class TQXPageControl;
// Mail-merge fields show their names ("Name]") or the values the form's handler gives.
enum TQXFieldViewMode : uint8_t { vmNames, vmValues };
// The characters a table cell takes from a paste: Qt lays a cell's long word out in time that
// grows with the square of its length (a 40 000-letter word in a narrow cell takes seconds).
inline constexpr int kTableCellTextLimit = 10000;

class TQXRichText : public TQXControl<QTextEdit>
{
  public:
    explicit TQXRichText(QWidget *parent = nullptr, const char *reference = "");
    ~TQXRichText() override;

    // Events: storage is the bound item's store.
    std::function<void(TQXRichText *, TWPRtfStorage *storage, bool fromLoaded)> OnChangeData;
    std::function<void(TQXRichText *)> OnSetDefaultText;
    std::function<void(TQXRichText *)> OnSetLayoutMode;
    // The value of a merge field in vmValues mode: contents comes with the field's shown
    // text; the handler replaces it.
    std::function<void(TQXRichText *, const TQXString &name, TQXString &contents)> OnMailMergeGetText;

    TQXResetFontMode ResetFontInRTFMode = rfAutomatic;
    bool AllowParTagging = true;
    // The text is a file of its own: a paste that would take it past what a text file may hold
    // (WPMaxTextBytes, WPMaxParagraphs) is refused, as the file could not be opened again. Every
    // text refuses a paste past WPMaxParagraphs.
    bool KeepsFileBounds = false;

    // Every live control, and the collection given to all that use the global one.
    static std::set<TQXRichText *> ExistingRichTexts;
    static TQXStyleCollection *GlobalStyleCollection;

    // --- binding ------------------------------------------------------------------------------
    void Loaded() override;
    void GetData() override;
    // value: a TWPRtfStorage to store instead of the shown text, or null.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void SetEdited() override;
    void InspectSelection();

    // --- the document -------------------------------------------------------------------------
    // The document with the typing brought in; the caller may change it and then RefreshView.
    TQXRichTextDoc &Text();
    // The document with the typing, the view left as it is: what a save writes.
    TWPDocument DocumentWithTyping() const;
    // The document as stored last, without the typing since (cheap: for the cursor's moves).
    const TQXRichTextDoc &StoredText() const { return FText; }
    void FlushEdits();
    void RefreshView();
    // How often the view was built anew from the document: a paste, with or without the reset
    // of its font, builds it once.
    int ViewBuilds() const { return FViewBuilds; }
    // Puts the caret at a document position (characters plus one per paragraph end).
    void SetModelCaret(int32_t position);
    // Index of the paragraph holding the cursor (after FlushEdits), -1 when none.
    int32_t ActiveParIndex() const;
    TWPParagraph *GetActivePar();
    // Paragraphs touched by the selection (the active one without a selection).
    std::vector<int32_t> SelectedParIndexes() const;
    // Document positions of the selection (start, length) after FlushEdits.
    void GetModelSelection(int32_t &start, int32_t &length) const;

    void SetUseGlobalStyCol(bool use);
    void SetStyleCollection(TQXStyleCollection *collection);
    TQXStyleCollection *GetStyleCollection() const { return FText.StyleCollection; }

    void ResetToDefaultFont();
    bool ResetsFontOnPaste() const;
    // The view options (TWPViewOption): hidden text and grid lines of borderless tables are
    // the ones the view follows; a change keeps the typing.
    uint32_t GetViewOptions() const { return FViewOptions; }
    void SetViewOptions(uint32_t options);
    // How hidden text looks where it is shown; protected, the cursor steps over it and
    // typing, Delete, Backspace, cutting, pasting and dropping never change it.
    const TWPHiddenTextAttr &GetHiddenTextAttr() const { return FHiddenAttr; }
    void SetHiddenTextAttr(const TWPHiddenTextAttr &attr);
    bool ShowsHiddenText() const;
    bool FormattingMarks() const { return FMarks; }
    // The view is being rebuilt from the text: its changes are nobody's typing.
    bool Showing() const { return FShowing; }
    // Shows or hides paragraph marks, tabs and blanks (as Ctrl+W does).
    void SetFormattingMarks(bool on);

    // A changed mode merges the fields again.
    void SetFieldViewMode(TQXFieldViewMode mode);
    TQXFieldViewMode GetFieldViewMode() const { return FFieldViewMode; }
    // The fields merged anew; cursor, selection and scroll position stay.
    void MergeAndScroll();

    // Undo and redo (Ctrl+Z; Ctrl+Y or Ctrl+Shift+Z; the main window's "Zpět" and
    // "Opakovat"). A rebuild of the view forgets the view's own steps, so the text keeps the
    // document as it was before each rebuild that changed it (the typing taken in, a stored
    // text inserted, a style or font applied): one history through typing and changes alike.
    // False when there is nothing to undo or redo.
    bool Undo();
    bool Redo();
    // The document as it is now becomes one step of the history: called before a change
    // made to the document through Text() and shown by RefreshView.
    void RecordUndo();

    // The view's scale in percent (100: as designed): the text, its indents, tables and
    // pictures shown larger or smaller; the document itself is not changed. A control takes
    // the configuration's zoom when it loads, while the configuration's zoom is on.
    void SetZooming(int percent);
    int GetZooming() const { return FZoom; }
    // The configuration's new zoom, shown at once by the live texts that show its zoom now.
    static void ApplyConfigurationZoom(int percent);

    // Raises OnSetLayoutMode when the mode changes.
    void SetLayoutMode(TWPLayoutMode mode);
    TWPLayoutMode GetLayoutMode() const { return FLayoutMode; }
    // The nearest enclosing page control below the owning form, null when none.
    TQXPageControl *GetParentPageControl() const;

    // Header and footer (all pages) from a text, null for none. A text that does not end
    // in an empty paragraph after others gets one; its fonts, colours, fields, pictures
    // and markers join this document's.
    void AssignToHeader(const TWPDocument *text);
    void AssignToFooter(const TWPDocument *text);

    // --- undo -----------------------------------------------------------------------------------
    // A user's store records the text before and after it on the library's undo stack.
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;

    // --- pass-through ---------------------------------------------------------------------------
    void Clear();
    int32_t CountParagraphs() { return Text().CountParagraphs(); }
    TQXString GetSelAsStr() const;
    int32_t GetSelLength() const;
    TQXString GetStyleNameForNr(int32_t nr) const { return FText.GetStyleNameForNr(nr); }
    int32_t GetStyleNrForName(const TQXString &name) const { return FText.GetStyleNrForName(name); }

    // --- paragraph styles ---------------------------------------------------------------------
    void ApplyStyleToCurPar(const TQXString &name);
    void ApplyCurParStyle2UnstyledPars();
    void ApplyStyleAttrToCurSel(const TQXString &name);
    TQXString GetStyleDescription(const TWPParStyle *style, bool relative) const;
    // The label shows the style's font name in that font, size, colour and style.
    void StyleFontPreviewToLabel(const TWPParStyle *style, QLabel *label);

    // --- paragraph tags -------------------------------------------------------------------------
    // The "Značky" menu for the active paragraph; owned by parent.
    QMenu *GetParTagPopupItems(QWidget *parent);
    // The command of a tag menu item: its number, 0 for none, ParTagNewCommand for a new tag.
    void ParTagCommand(int32_t tag);
    void GetTaggedParsFrom(TQXRichText &source);

    // --- input ----------------------------------------------------------------------------------
    bool OnEscape() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnVK_LEFT() override { return true; }
    bool OnVK_RIGHT() override { return true; }
    bool OnHome() override { return true; }
    bool OnEnd() override { return true; }
    bool OnPageUp() override { return true; }
    bool OnPageDown() override { return true; }
    bool OnCtrlUp() override { return true; }
    bool OnCtrlDown() override { return true; }
    bool OnVK_INSERT() override { return true; }
    bool OnVK_DELETE() override { return true; }
    bool OnCtrlDelete() override { return true; }
    bool OnContextMenu(const QPoint &globalPos) override;
    // Cuts the selection; protected commands in it go to the clipboard but stay in the text.
    void Cut();

  protected:
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;
    void dropEvent(QDropEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

  private:
    void ShowDocument();
    // Whether a paste of this text keeps the text within its bounds; says why not.
    bool PasteFits(const QString &pasted);
    // The typing brought into the document without building the view again; false when
    // there was none. The view is stale until the caller shows the document.
    bool ReadEdits();
    // Whether the view holds typing the document lacks.
    bool Typed() const;
    // The typing merged into doc, which is the document or a copy of it.
    void MergeTyping(TWPDocument &doc) const;
    // The control lets its text go while a whole text is put in, showing the empty placeholder
    // meanwhile, and takes it back to be laid out in steps, the first screen first.
    QTextDocument *DetachView(QTextDocument &placeholder);
    void AttachView(QTextDocument *doc);
    void StepViewHistory(bool back);
    int WrapWidth() const;
    void SetWrap(int fixed);
    void ApplyLayoutWidth();
    // The view's text option after FMarks.
    void ApplyMarks();
    void AssignHeaderFooter(TWPHeaderKind kind, const TWPDocument *text);
    void ResetFonts(bool justify);
    void ForgetHistory();
    void MarkChanged(int position, int removed, int added);
    void CtrlShortcut(char16_t letter);
    void ToggleCharStyle(uint32_t bit);
    void ModelSelection(int32_t &start, int32_t &end) const;
    int32_t ModelPosition(int qtPosition) const;
    TWPHiddenInView HiddenMode() const;
    // Whether the character at a view position is shown hidden text under protection.
    bool ProtectedAt(int position) const;
    // The key's change moved over or off protected text; true when the key is done.
    bool GuardProtected(QKeyEvent *event);
    bool ProtectedIn(int start, int end) const;
    // Removes the characters of the view range that are not protected, the cursor at start;
    // false (nothing done) when none of the range is protected.
    bool RemoveAroundProtected(int start, int end);
    // The selection holds protected text the user may not change.
    bool SelectionProtected() const;
    // A cursor that came to rest within protected text goes to its edge in the direction
    // it moved.
    void StepOverProtected();
    // The form's values for the merge fields; true when a text changed.
    bool MergeFieldValues();
    bool ShowsFieldNames() const;

    TQXRichTextDoc FText;
    TQXStyleCollection *FOwnStyleCollection = nullptr;
    bool FUseGlobalStyCol = true;
    bool FShowing = false; // the view is being rebuilt: no change marks
    int FViewBuilds = 0;
    bool FDetached = false;
    int FSafeWidth = 0; // the narrowest wrap at which every paragraph can be laid out; 0: any
    bool FMarks = false;
    int32_t FLastSelLength = 0;
    TWPLayoutMode FLayoutMode = wplayNormal;
    int FZoom = 100;
    std::vector<TWPDocument> FUndoDocs, FRedoDocs;
    void StepThroughHistory(std::vector<TWPDocument> &from, std::vector<TWPDocument> &to);
    void PlaceCaret(int32_t par, int32_t offset);
    bool FReplaying = false; // an undo or redo is rebuilding the view: nothing is recorded
    // the device the view is laid out for while zoomed: points and lengths become that many
    // more pixels (null at 100 %, the screen itself)
    std::unique_ptr<QImage> FZoomDevice;
    TQXFieldViewMode FFieldViewMode = vmNames;
    uint32_t FViewOptions = 0;
    TWPHiddenTextAttr FHiddenAttr;
    int FLastCursor = 0;
    bool FStepping = false;
    Qt::KeyboardModifiers FKeyMods;
};
