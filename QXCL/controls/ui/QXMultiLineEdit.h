// TQXMultiLineEdit: the wrapping edit of a String item (a note) or an Expression item (a
// long formula). With ExprAutoDivide a formula wraps after its operators and the operator
// that ends a line is repeated at the start of the next one; the repeat is shown but never
// evaluated or stored. A result label shows the formula's value through a template such as
// "= % m2"; AutoHeight makes the edit as high as its lines. The editing cycle is that of
// the single-line edits (docs/controls.md).
#pragma once

#include "QXEditCycle.h"
#include "QXMultiLineText.h"
#include "QXWinControl.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>

#include <functional>
#include <memory>

class TQXMultiLineEdit : public TQXControl<QPlainTextEdit>
{
  public:
    enum TMemoContentType : uint8_t { mctAuto, mctString, mctExpression };

    explicit TQXMultiLineEdit(QWidget *parent = nullptr, const char *reference = "");
    ~TQXMultiLineEdit() override;

    int32_t ResultDecPlaces() const { return FResultDecPlaces; }
    TQXString ResultText; // the first "%" stands for the value
    std::function<void(TQXMultiLineEdit *, double value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXWinControl *)> OnChange; // the shown text changed

    bool ExprAutoDivide() const { return FAutoDivide; }
    void SetExprAutoDivide(bool on);
    bool AutoHeight() const { return FAutoHeight; }
    void SetAutoHeight(bool on);
    TMemoContentType ContentType() const { return FContentType; }
    // A change empties the edit.
    void SetContentType(TMemoContentType type);
    TMemoContentType DetermineContentType() const;
    QLabel *ResultLabel() const { return FResultLabel; }
    void SetResultLabel(QLabel *label);
    void SetResultDecPlaces(int32_t places);

    // The text evaluated and stored (Windows-1250): without the repeated operators, line
    // breaks as CR LF.
    TQXString GetContent() const;
    // The window text: the shown text with the repeated operators and without the breaks
    // of the wrapping.
    std::u16string WindowText() const;
    // The visual lines.
    std::vector<std::u16string> Lines() const;
    void SetLines(const std::vector<std::u16string> &lines);
    bool PosToIndexes(int32_t pos, int32_t &line, int32_t &column) const;
    int32_t IndexesToPos(int32_t line, int32_t column) const;
    void Clear();
    // The selection in window-text positions.
    int32_t SelStart() const;
    void SetSelStart(int32_t start);
    int32_t SelLength() const;
    void SetSelLength(int32_t length);
    QString SelText() const;
    // Reports a changed selection (OnSelect, OnUnselect, OnSelTextChanged) as the one-line
    // edits do; true when it changed.
    bool InspectSelection();

    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    void GetData() override;
    // value: a TQXString (Windows-1250), or null for the content.
    bool SetData(const void *value, eSetOperation op) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    void MakeUndo(TQXUndoItem &item, bool remove) override;
    std::unique_ptr<TQXUndoData> UndoSnapshot() const override;

    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnEscape() override;
    bool OnHome() override;
    bool OnEnd() override;
    bool OnVK_INSERT() override;
    bool OnVK_DELETE() override;
    bool OnCtrlDelete() override;
    bool OnTextKey(char16_t ch) override;
    bool OnPaste(bool selection) override;
    bool CanUndoText() const override { return false; }
    bool HasSelectedText() const override { return textCursor().hasSelection(); }

  protected:
    // Cut and copy of an active edit come before the key handling, which would take their
    // letter for the first key of an edit.
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

  private:
    // The text shown replaced from outside (loading, undo, a switch): every character typed.
    void ShowText(const QString &text);
    // What the user changed in the document, taken into the divided text, laid out again.
    void TakeEdit();
    // The text-change handling: the lines laid out, the result label and the height.
    void TextChanged();
    void Render(int32_t selStart, int32_t selEnd);
    int32_t WrapWidth() const;
    int32_t DocToWindow(int32_t pos) const;
    int32_t WindowToDoc(int32_t pos) const;
    void WriteResult();
    void FitHeight();
    void Refuse(const TQXString &message, int32_t position);
    std::unique_ptr<TQXEditUndoData> Snapshot() const;

    bool FAutoDivide = false;
    bool FAutoHeight = false;
    TMemoContentType FContentType = mctAuto;
    QPointer<QLabel> FResultLabel;
    int32_t FResultDecPlaces = 2;
    TQXDividedText FDivided;
    QString FRendered;     // the document as last rendered from FDivided
    bool FRendering = false;
    TQXEditCycle FCycle;
};
