// The editing cycle the single-line and the multi-line edits share: inactive, active (a
// selected cell), edited (typing). It keeps the undo group of one edit with a step per
// change while editing, colours the states and commits when the focus leaves inside the
// window. The edit owns one and forwards its state operations to it.
#pragma once

#include "QXWinControl.h"

#include <functional>
#include <memory>

class QKeyEvent;
class QString;
class TQXUndoGroup;

// The text and caret an edit's undo item restores.
class TQXEditUndoData : public TQXUndoData
{
  public:
    TQXEditUndoData(TQXString text, int32_t caret) : Text(std::move(text)), Caret(caret) {}
    TQXString Text;
    int32_t Caret;
};

// Cut and copy of an active edit take its whole text: a cut empties the edit and stores the
// empty value. text is what the edit shows, clear empties it. True when the key was one of
// the two on an active edit and is done.
bool CutCopyWholeEdit(TQXWinControl &edit, const QKeyEvent &key, const QString &text, const std::function<void()> &clear);

class TQXEditCycle
{
  public:
    using TSnapshot = std::function<std::unique_ptr<TQXEditUndoData>()>;
    // snapshot: the edit's text and caret now.
    TQXEditCycle(TQXWinControl &edit, TSnapshot snapshot);
    ~TQXEditCycle();
    TQXEditCycle(const TQXEditCycle &) = delete;
    TQXEditCycle &operator=(const TQXEditCycle &) = delete;

    // The three states with their colours; editing opens the undo group, leaving the
    // edited state for inactive closes it.
    void SetActive();
    void SetEdited();
    void SetInactive();
    // The shown text changed (not by loading): a step of the open group.
    void TextChanged();
    // Runs change without making it a step of its own (it belongs to the key that caused it).
    void Quietly(const std::function<void()> &change);

    bool OnEscape();
    // Home (home true) or End. atThatEnd: the caret (or the selection's near edge) already
    // stands there; hasText: there is text to move through.
    bool OnHomeEnd(bool home, bool atThatEnd, bool hasText);
    bool OnVK_INSERT();
    bool OnVK_DELETE(const std::function<void()> &clear);
    bool OnCtrlDelete(const std::function<void()> &clear);
    // A character on an edit that is not edited: starts editing, and unless it is Enter
    // the text is replaced (clear) and the caret goes to the end (toEnd).
    bool FirstKey(char16_t ch, const std::function<void()> &clear, const std::function<void()> &toEnd);
    bool OnPaste(const std::function<void()> &clear);
    // Applies an undo item: show sets the recorded text and caret; store then puts the
    // shown text into the data (without it, the edit's SetData does).
    void MakeUndo(TQXUndoItem &item, bool remove, const std::function<void(const TQXEditUndoData &)> &show,
                  const std::function<void()> &store = {});
    // Shows a refusal in a warning box.
    static void Refuse(const TQXString &message);

    // From the widget's focus-out (after the widget's own handling) and mouse press.
    void FocusLeft();
    void MousePressed();

  private:
    void ApplyColors(TColor background, TColor font);

    TQXWinControl &FEdit;
    TSnapshot FSnapshot;
    std::unique_ptr<TQXUndoGroup> FGroup;
    std::unique_ptr<TQXUndoData> FBefore; // the text before the next change while editing
    bool FQuiet = false;
};
