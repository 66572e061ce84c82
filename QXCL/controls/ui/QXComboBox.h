// TQXComboBox: a drop-down list, with an edit field when WriteInEdit, bound to a string
// item (its text) and through ReferenceInt to an integer item (the number of the chosen
// entry). Keeps no undo records. Entries are strings, strings with icons or strings with
// images of an image list. TQXSimpleComboBox is a plain combo box for option dialogs.
#pragma once

#include "QXChoiceValues.h"
#include "QXWinControl.h"

#include <QComboBox>
#include <QIcon>
#include <QPixmap>

#include <functional>
#include <string>
#include <vector>

class TQXComboBox : public TQXControl<QComboBox>
{
  public:
    explicit TQXComboBox(QWidget *parent = nullptr, const char *reference = "");

    TQXString ReferenceInt;
    eIntType IntType = itByte;
    std::function<void(TQXComboBox *)> OnSelChange, OnEnterDown, OnDropDown;
    std::function<void(TQXComboBox *, int32_t curSel)> OnSelected;
    std::function<void(TQXComboBox *, const TQXString &value, bool fromLoaded)> OnChangeData;
    std::function<void(TQXComboBox *, int64_t value, bool fromLoaded)> OnChangeDataInt;
    std::function<void(TQXComboBox *, const TQXString &text, TQXString &message, bool &result)> OnValidate;

    // The image list of tImageList entries (not owned).
    const std::vector<QPixmap> *Images() const { return FImages; }
    void SetImages(const std::vector<QPixmap> *images);
    eComboType Type() const { return FType; }
    // tIcons makes the entries 32 pixels high; tImageList takes the images' size.
    void SetType(eComboType type);
    void SetTypeStrings() { SetType(tStrings); }
    void SetTypeIcons() { SetType(tIcons); }
    int32_t ItemHeight() const { return FItemHeight; }
    void SetItemHeight(int32_t height);
    int32_t IconWidth() const { return FIconWidth; }

    bool WriteInEdit() const { return isEditable(); }
    void SetWriteInEdit(bool write) { setEditable(write); }
    int32_t AddString(const TQXString &text);
    int32_t AddItem(const TQXString &text, uint16_t number, uint16_t image);
    // An entry with an icon; the icon file is read at 32 x 32 pixels (no icon when it
    // cannot be read).
    int32_t AddIcon(const TQXString &text, const QIcon &icon);
    int32_t AddIcon(const TQXString &text, const std::string &iconFile);
    int32_t GetCurSel() const { return currentIndex(); }
    void SetCurSel(int32_t index) { setCurrentIndex(index); }
    int32_t GetCount() const { return count(); }
    void ResetContent() { clear(); }
    // The number of the current entry; 0xFFFF without one.
    uint32_t GetSelIndex() const;

    void GetData() override;
    // value: a TQXString, or null for the text shown.
    bool SetData(const void *value, eSetOperation op) override;
    bool SetDataInt();
    void SetActive() override;
    void SetEdited() override;
    void SetInactive() override;
    bool OnTextKey(char16_t ch) override;
    bool OnVK_LEFT() override;
    bool OnVK_RIGHT() override;
    bool OnVK_UP() override;
    bool OnVK_DOWN() override;
    bool OnHome() override;
    bool OnEnd() override;
    void CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText) override;

  protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void showPopup() override;

  private:
    void ApplyColors(TColor background, TColor font);
    void ApplyItemSize();

    eComboType FType = tStrings;
    const std::vector<QPixmap> *FImages = nullptr;
    int32_t FItemHeight = 16;
    int32_t FIconWidth = 16;
};

// A combo box of option dialogs and lists filled by program code; not bound to data.
class TQXSimpleComboBox : public QComboBox
{
  public:
    explicit TQXSimpleComboBox(QWidget *parent = nullptr);

    // The list closed: the choice was accepted or abandoned.
    std::function<void(TQXSimpleComboBox *)> OnSelectionEnd;
    // The user changed the entry, or SelectItem did.
    std::function<void(TQXSimpleComboBox *)> OnChange;
    void SelectItem(int32_t index);
    void hidePopup() override;
};
