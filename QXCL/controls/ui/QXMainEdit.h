// TQXMainEdit: the base of the text-entry controls. Inactive (not focused), active (focused,
// shown as a selected cell) or edited (typing): typing into an active edit replaces its
// content, leaving an edited edit inside its form commits through SetData, Escape drops the
// typed text and reloads the stored value. One undo group per edit: opened when editing
// starts, closed when the edit becomes inactive, is abandoned or is destroyed.
#pragma once

#include "QXWinControl.h"

#include <QLineEdit>

#include <functional>
#include <memory>

class TQXUndoGroup;

// The text and caret an edit's undo item restores.
class TQXEditUndoData : public TQXUndoData
{
  public:
    TQXEditUndoData(TQXString text, int32_t caret) : Text(std::move(text)), Caret(caret) {}
    TQXString Text;
    int32_t Caret;
};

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
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override { return Snapshot(); }

    bool CursorOnBegin() const;
    bool CursorOnEnd() const;
    void SkipToEndText() { end(false); }

  protected:
    // Shows a refusal in a warning box; the caret goes to position when it is not -1.
    void Refuse(const TQXString &message, int32_t position = -1);
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

  private:
    void ApplyColors(TColor background, TColor font);
    void CloseUndoGroup();
    std::unique_ptr<TQXEditUndoData> Snapshot() const;

    std::unique_ptr<TQXUndoGroup> FUndoGroup;
};
