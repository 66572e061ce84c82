// TQXStringEdit: the single-line edit of a String item. Trims blanks and lets the owner
// validate or replace the text before it is stored; with a ContextName its context menu
// offers the prepared texts of that name (QXTextContexts.h) and adds the current one.
#pragma once

#include "QXMainEdit.h"
#include "QXTextContexts.h"

#include <string>

class QMenu;

class TQXStringEdit : public TQXMainEdit
{
  public:
    explicit TQXStringEdit(QWidget *parent = nullptr, const char *reference = "");

    std::function<void(TQXStringEdit *, const TQXString &value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXStringEdit *, const TQXString &value, TQXString &message, bool &result)> OnValidate;
    // May replace the text; takes precedence over OnValidate.
    std::function<void(TQXStringEdit *, TQXString &value, TQXString &message, bool &result)> OnValidateEx;
    TQXString ContextName;
    bool Trim = true;

    // Set by the application at start-up: the contexts in memory and the file added to.
    static TQXTextContexts *Kontexty;
    static std::string FileNameForContextAdding;

    void GetData() override;
    bool CellText(TQXDataObject &object, const char *path, QString &text) const override;
    // value: a TQXString, or null for the text shown.
    bool SetData(const void *value, eSetOperation op) override;
    void ChangeData(bool fromLoad) override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;
    bool OnContextMenu(const QPoint &globalPos) override;

    // The context menu, or null when the context name has no section (the ordinary menu
    // is shown then). The caller owns it.
    QMenu *BuildContextMenu();

  protected:
    // The recorded text goes straight into the item: it was accepted when it was typed, and
    // a refusal now would leave the field and the data apart in the middle of an undo.
    void StoreUndone() override;
};

// The edit of an expression edit: forwards loading and storing to its TQXExpEdit.
class TQXStringEditExp : public TQXStringEdit
{
  public:
    explicit TQXStringEditExp(QWidget *parent = nullptr);
    void GetData() override;
    bool CellText(TQXDataObject &, const char *, QString &) const override { return false; }
    bool SetData(const void *value, eSetOperation op) override;
    bool OnPaste(bool selection) override;

  protected:
    // the expression edit stores through its host, which evaluates the text
    void StoreUndone() override { SetData(nullptr, sopQuiet); }
    void focusInEvent(QFocusEvent *event) override;
};
