// TQXMainEdit: the base of the text-entry controls. Inactive (not focused), active (focused,
// shown as a selected cell) or edited (typing): typing into an active edit replaces its
// content, leaving an edited edit inside its form commits through SetData, Escape drops the
// typed text and reloads the stored value. One undo group per edit: opened when editing
// starts, closed when the edit becomes inactive, is abandoned or is destroyed.
#pragma once

#include "QXEditCycle.h"
#include "QXWinControl.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class TQXMainEdit : public TQXControl<QLineEdit>
{
  public:
    explicit TQXMainEdit(QWidget *parent = nullptr);
    ~TQXMainEdit() override;

    bool allowedNaN = false;
    bool UseNrSeparator = true;
    bool ChangeCursorOnSelection = false; // kept for the forms that set it
    bool CaretInvisible = false;          // kept for the forms that set it
    std::function<void(TQXWinControl *)> OnChange;

    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnEscape() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;
    bool OnVK_DELETE() override;
    bool OnCtrlDelete() override;
    bool OnTextKey(char16_t ch) override;
    bool OnPaste(bool selection) override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    void DeleteSelection() override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override { return Snapshot(); }

    // A drop of text dragged out of source: it replaces the whole text, the edit takes the
    // focus and commits. Nothing from this edit itself or from outside the library's edits.
    bool DropText(TQXMainEdit *source, const QString &text);

    bool CursorOnBegin() const;
    bool CursorOnEnd() const;
    void SkipToEndText() { end(false); }
    // Selects the whole text and inspects the selection; false for an empty text.
    bool SelectAll();
    // Compares the selection with the one seen last: a selection appearing calls SelectHook
    // and OnSelect, one disappearing UnselectHook and OnUnselect, and every change fires
    // OnSelTextChanged. True when the selection changed.
    bool InspectSelection();

  protected:
    // An undo or redo put a recorded text into the edit: it goes into the data.
    virtual void StoreUndone();
    // Shows a refusal in a warning box; the caret goes to position when it is not -1.
    void Refuse(const TQXString &message, int32_t position = -1);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void AlignmentChanged() override;
    // Cut and copy of an active edit come before the key handling, which would take their
    // letter for the first key of an edit.
    bool event(QEvent *event) override;
    // Text dragged from another library edit replaces the whole text and is committed.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

  private:
    void AcceptDrag(QDragMoveEvent *event);
    std::unique_ptr<TQXEditUndoData> Snapshot() const;

    TQXEditCycle FCycle;
    bool FFocusClick = false;         // the press now handled gave the edit the focus
    bool FWholeByClick = false;       // that click selected the whole value
};
