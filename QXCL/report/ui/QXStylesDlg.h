// The styles window and the style properties window.
//
// TQXStylesDlg opens TFStylesDlg on a style collection: the window edits a working copy and
// writes it back into the collection only on OK (styles the copy no longer has are deleted,
// the others given all properties of the copy's). TFStylePropDlg edits one style of a copy
// of its caller's collection and writes into the caller's collection only on OK. Both show
// the style on an example paragraph of a preview control bound to the window's own copy.
#pragma once

#include "QXFormatDlg.h"
#include "QXStyleCollection.h"

#include <functional>
#include <memory>

class QFont;
class QLineEdit;
class QMenu;
class QPlainTextEdit;

class TFStylePropDlg : public TQXFormatWindow
{
  public:
    // source: the style of the caller's collection to edit, null for a new style.
    TFStylePropDlg(TQXStyleCollection *callerCollection, TWPParStyle *source, bool editSystemStyles,
                   QWidget *parent = nullptr);
    ~TFStylePropDlg() override;

    QLineEdit *NameEdit;
    QComboBox *BaseList, *NextList;
    TQXRichText *Preview;
    QPlainTextEdit *DescriptionMemo;
    QLabel *FontLabel;
    QPushButton *FormatButton;
    QMenu *FormatMenu;

    TQXStyleCollection Own; // the working collection
    TWPParStyle *Edited = nullptr;

    // The menu's commands: the font (what the font dialog chose), the paragraph, tab stop and
    // border windows on the preview. Each reads its part into the edited style on OK.
    void FontCommand(const QFont &font, uint32_t rgb);
    void ParagraphCommand();
    void TabsCommand();
    void BorderCommand();

  protected:
    void Apply() override;

  private:
    void Fill();
    void BaseChanged(int index);
    void ShowStyle();
    template <class W> void RunOnPreview(uint32_t what);

    TQXStyleCollection *FCaller;
    TWPParStyle *FSource;
    bool FEditSystem;
};

class TFStylesDlg : public TQXFormatWindow
{
  public:
    TFStylesDlg(TQXStyleCollection *target, TQXRichText *richText, bool editSystemStyles, QWidget *parent = nullptr);
    ~TFStylesDlg() override;

    QListWidget *StyleList;
    QComboBox *ViewList;
    TQXRichText *Preview;
    QLabel *FontLabel, *TypeLabel;
    QPlainTextEdit *DescriptionMemo;
    QPushButton *EditButton, *NewButton, *DeleteButton;

    TQXStyleCollection Working;

    void FillList();

  protected:
    void Apply() override;

  private:
    void RowSelected();
    void ListEmptied();
    void DeleteSelected();
    void OpenProperties(bool isNew);

    TQXStyleCollection *FTarget;
    TQXRichText *FRichText;
    bool FEditSystem;
};

class TQXStylesDlg : public TQXCustomDlg
{
  public:
    bool Execute() override;
    TQXStyleCollection *StyleCollection = nullptr;
    bool EditSystemStyles = false;
};
