/*
 * Binds a drop-down list to a string item and an integer item of a data object, and paints entries
 * that carry pictures. GetData picks the entry by its text; choosing or typing marks the box
 * edited, and SetData then writes the text and hands over to SetDataInt for the number. The edited
 * status links the parts: focusOutEvent stores only while it is set, and the arrow keys stay in
 * the edit field because of it. The delegate asks the box for type, images and sizes at each
 * paint, so a change of these needs a new layout but no new delegate.
 */
#include "QXComboBox.h"

#include "QXEditValues.h"
#include "QXEvents.h"
#include "QXMessageSink.h"

#include "QXDataObject.h"
#include "QXQt.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

#include <algorithm>

namespace
{

// Draws the entries of a combo box with icons or images in the library's list colours.
class TComboEntryDelegate : public QStyledItemDelegate
{
  public:
    explicit TComboEntryDelegate(TQXComboBox *combo) : QStyledItemDelegate(combo), FCombo(combo) {}

    // String entries keep Qt's own look. For the others the packed value under Qt::UserRole and
    // the presence of an image list go to ComboEntryLook, which answers whether a picture is
    // drawn, which one, and where the text starts.
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (FCombo->Type() == tStrings) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        painter->fillRect(option.rect, ToQColor(selected ? Globals->ListSelectedColor : Globals->ListColor));
        const std::vector<QPixmap> *images = FCombo->Images();
        const TQXComboEntryLook look =
            ComboEntryLook(FCombo->Type(), index.data(Qt::UserRole).toUInt(), images != nullptr, FCombo->IconWidth(), false);
        if (look.DrawImage && FCombo->Type() == tIcons) {
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            // An entry whose image number lies past the end of the list is drawn as text alone: a
            // list of 3 images serves the numbers 0 to 2.
            icon.paint(painter, QRect(option.rect.topLeft(), QSize(FCombo->IconWidth(), FCombo->ItemHeight())));
        } else if (look.DrawImage && look.Image < static_cast<int32_t>(images->size())) {
            painter->drawPixmap(option.rect.topLeft(), (*images)[look.Image]);
        }
        // icons keep the font's colour, images the list's
        QColor text =
            FCombo->Type() == tIcons ? option.palette.color(QPalette::Text) : ToQColor(Globals->ListFontColor);
        if (selected)
            text = ToQColor(Globals->ListSelectedFontColor);
        painter->setPen(text);
        painter->drawText(option.rect.adjusted(look.TextLeft, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        if (FCombo->Type() == tStrings)
            return QStyledItemDelegate::sizeHint(option, index);
        return QSize(FCombo->width(), FCombo->ItemHeight());
    }

  private:
    // The box is also the delegate's QObject parent, so the pointer does not outlive it.
    TQXComboBox *FCombo;
};

} // namespace

TQXComboBox::TQXComboBox(QWidget *parent, const char *reference) : TQXControl<QComboBox>(parent)
{
    Tag = QXTAG_COMBOBOX;
    Reference = reference;
    resize(100, 20);
    // Qt sends currentIndexChanged for changes by the program too; the LoadingValue test keeps a
    // value being loaded from reaching OnSelChange.
    QObject::connect(this, &QComboBox::currentIndexChanged, [this] {
        if (LoadingValue())
            return;
        if (OnSelChange)
            OnSelChange(this);
    });
    // Choosing an entry is a change by the user: it is stored when the list closes.
    QObject::connect(this, &QComboBox::activated, [this] {
        if (LoadingValue())
            return;
        // The edited status is what makes focusOutEvent store the choice, also when no
        // ControlMaster is there to be told.
        if (MStatus() != stEdited)
            SetEdited();
        if (ControlMaster)
            PostQXMessage(ControlMaster, QXEvent::GridCommand, gcStoreCell, 0);
    });
}

int32_t TQXComboBox::AddString(const TQXString &text)
{
    addItem(ToQString(text));
    return count() - 1;
}

int32_t TQXComboBox::AddItem(const TQXString &text, uint16_t number, uint16_t image)
{
    // Number and image travel as one value under Qt::UserRole; GetSelIndex, SetDataInt and the
    // delegate read it back from there.
    addItem(ToQString(text), QVariant::fromValue(ComboEntryData(number, image)));
    return count() - 1;
}

int32_t TQXComboBox::AddIcon(const TQXString &text, const QIcon &icon)
{
    // Icon entries carry the value 0, so GetSelIndex gives 0 for them and they cannot be told
    // apart by number.
    addItem(icon, ToQString(text), QVariant::fromValue(0u));
    return count() - 1;
}

int32_t TQXComboBox::AddIcon(const TQXString &text, const std::string &iconFile)
{
    QPixmap picture;
    QIcon icon;
    // The proportions are kept: a 64 x 32 picture becomes 32 x 16. If loading fails, the entry is
    // still added, with a null icon.
    if (picture.load(QString::fromStdString(iconFile)))
        icon = QIcon(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return AddIcon(text, icon);
}

// The delegate is installed once and stays when the type returns to tStrings, where it falls back
// to Qt's painting and sizes. The first image sets the size for the whole list; without images the
// former size remains.
void TQXComboBox::SetType(eComboType type)
{
    FType = type;
    if (type != tStrings && !dynamic_cast<TComboEntryDelegate *>(itemDelegate()))
        setItemDelegate(new TComboEntryDelegate(this));
    if (type == tIcons) {
        FIconWidth = 32;
        FItemHeight = 32;
    } else if (type == tImageList && FImages && !FImages->empty()) {
        FIconWidth = FImages->front().width();
        FItemHeight = FImages->front().height();
    }
    ApplyItemSize();
}

void TQXComboBox::SetImages(const std::vector<QPixmap> *images)
{
    // Only the pointer is kept, so the list must outlive its use here. Running SetType again takes
    // the size of the new images, which lets the type and the images be set in either order.
    FImages = images;
    SetType(FType);
}

void TQXComboBox::SetItemHeight(int32_t height)
{
    FItemHeight = height;
    ApplyItemSize();
}

void TQXComboBox::ApplyItemSize()
{
    // The icon is never higher than an entry: width 32 with height 16 gives 32 x 16, with height
    // 40 it gives 32 x 32. The new layout makes the view ask sizeHint again.
    setIconSize(QSize(FIconWidth, std::min(FIconWidth, FItemHeight)));
    view()->doItemsLayout();
    update();
}

uint32_t TQXComboBox::GetSelIndex() const
{
    if (currentIndex() < 0)
        return 0xFFFF;
    // The number sits in the low 16 bits: 0x00020005 gives 5. An entry from AddString has no value
    // and gives 0.
    return currentData().toUInt() & 0xFFFF;
}

void TQXComboBox::GetData()
{
    TQXDataObject *object = DataObject();
    if (!object || Reference.IsEmpty())
        return;
    const QString text = ToQString(object->GetString(Reference.ToCharPtr()));
    if (isEditable())
        setEditText(text);
    else
        setCurrentIndex(findText(text));
}

// A refusal by OnValidate returns before anything is written, so text and number both keep their
// stored values. Without a bound string item the text part is skipped and the number is still
// stored.
bool TQXComboBox::SetData(const void *value, eSetOperation)
{
    TQXDataObject *object = DataObject();
    if (object && !Reference.IsEmpty()) {
        const TQXString text = value ? *static_cast<const TQXString *>(value) : FromQString(currentText());
        if (OnValidate) {
            TQXString message;
            bool result = true;
            OnValidate(this, text, message, result);
            if (!result) {
                QXMessageBox(message, WarningCaption(), MB_OK | MB_ICONWARNING | MB_TASKMODAL);
                return false;
            }
        }
        // OnChangeData runs after the text is written but before SetDataInt, so its handler finds
        // the new text and still the former number.
        object->SetString(Reference.ToCharPtr(), text);
        if (ControlFunction == cfNormal) {
            if (OnChangeData)
                OnChangeData(this, text, false);
            CallHook(&TQXConfig::DataChangedHook, this);
        }
    }
    SetDataInt();
    return true;
}

bool TQXComboBox::SetDataInt()
{
    TQXDataObject *object = DataObject();
    if (!object || ReferenceInt.IsEmpty())
        return false;
    // a text typed over the chosen entry is no entry of the list
    const bool hasEntry = currentIndex() >= 0 && (!isEditable() || itemText(currentIndex()) == currentText());
    // With "Red" chosen and "Redd" typed over it, hasEntry is false and 0 is passed in place of
    // the entry's value.
    const int64_t number = ComboStoredNumber(hasEntry, hasEntry ? currentData().toUInt() : 0, IntType);
    WriteIntItem(*object, ReferenceInt.ToCharPtr(), IntType, number);
    ReloadValue();
    if (OnChangeDataInt)
        OnChangeDataInt(this, number, false);
    return true;
}

void TQXComboBox::ApplyColors(TColor background, TColor fontColor)
{
    // Styles differ in whether they paint a combo box with the Base or the Button colours, so both
    // pairs are set.
    QPalette p = palette();
    p.setColor(QPalette::Base, ToQColor(background));
    p.setColor(QPalette::Button, ToQColor(background));
    p.setColor(QPalette::Text, ToQColor(fontColor));
    p.setColor(QPalette::ButtonText, ToQColor(fontColor));
    setPalette(p);
}

void TQXComboBox::SetActive()
{
    TQXWinControl::SetActive();
    ApplyColors(Globals->ActiveColor, Globals->ActiveFontColor);
}

void TQXComboBox::SetEdited()
{
    TQXWinControl::SetEdited();
    ApplyColors(Globals->EditedColor, Globals->EditedFontColor);
}

void TQXComboBox::SetInactive()
{
    TQXWinControl::SetInactive();
    ApplyColors(Globals->InactiveColor, Globals->InactiveFontColor);
}

bool TQXComboBox::OnTextKey(char16_t ch)
{
    if (ch == u'\r' && isEditable()) {
        // Enter in the edit field opens the list (Qt's open list takes its own Enter and
        // closes with the entry chosen); the box's Enter events belong to a box without one.
        if (MStatus() != stEdited)
            SetEdited();
        if (view()->isVisible())
            hidePopup();
        else
            showPopup();
        return true;
    }
    // An OnSelected handler takes the place of OnEnterDown and turns the result to false; without
    // it the result is true, whether or not OnEnterDown is set.
    if (ch == u'\r') {
        if (OnSelected)
            OnSelected(this, currentIndex());
        else if (OnEnterDown)
            OnEnterDown(this);
        return !OnSelected;
    }
    // Control characters such as Backspace (0x08) or Escape (0x1B) do not mark the box edited
    // here.
    if (ch >= 0x20 && ch != 0x7F && MStatus() != stEdited)
        SetEdited();
    return TQXWinControl::OnTextKey(ch);
}

bool TQXComboBox::OnVK_LEFT()
{
    // While text is being edited, the key belongs to the cursor until it reaches the start: in
    // "abc" at position 2 the box is kept, at position 0 the list closes and the base class takes
    // the key.
    if (QLineEdit *edit = lineEdit(); edit && MStatus() == stEdited && edit->cursorPosition() > 0)
        return true;
    hidePopup();
    return TQXWinControl::OnVK_LEFT();
}

bool TQXComboBox::OnVK_RIGHT()
{
    if (QLineEdit *edit = lineEdit(); edit && MStatus() == stEdited && edit->cursorPosition() < edit->text().length())
        return true;
    hidePopup();
    return TQXWinControl::OnVK_RIGHT();
}

bool TQXComboBox::OnVK_UP()
{
    // In an open list the key moves through the entries, so the base class is not asked.
    if (view()->isVisible())
        return true;
    TQXWinControl::OnVK_UP();
    return false; // a closed list does not change its entry on the way out
}

bool TQXComboBox::OnVK_DOWN()
{
    if (view()->isVisible())
        return true;
    TQXWinControl::OnVK_DOWN();
    return false;
}

bool TQXComboBox::OnHome()
{
    // Once the box is edited, OnVK_LEFT and OnVK_RIGHT leave the key to the cursor as long as it
    // has room to move.
    SetEdited();
    return true;
}

bool TQXComboBox::OnEnd()
{
    SetEdited();
    return true;
}

void TQXComboBox::showPopup()
{
    // The handler runs before the list is shown, so it can still fill in the entries.
    if (OnDropDown)
        OnDropDown(this);
    QComboBox::showPopup();
}

void TQXComboBox::focusInEvent(QFocusEvent *event)
{
    QComboBox::focusInEvent(event);
    // Focus coming back to an edited box, as from its own list, must not reset the status, or the
    // pending change would not be stored on leaving.
    if (MStatus() != stEdited)
        SetActive();
}

void TQXComboBox::focusOutEvent(QFocusEvent *event)
{
    QComboBox::focusOutEvent(event);
    if (view()->isVisible())
        return; // the focus went into the own list
    // Storing comes before SetInactive because the edited status decides whether there is anything
    // to store.
    if (MStatus() == stEdited)
        SetData(nullptr, sopUser);
    SetInactive();
}

void TQXComboBox::CopyFromPattern(TQXWinControl *pattern, int32_t param, bool clearText)
{
    TQXWinControl::CopyFromPattern(pattern, param, clearText);
    if (auto *combo = dynamic_cast<TQXComboBox *>(pattern)) {
        setEditable(combo->isEditable());
        IntType = combo->IntType;
        // Images and height are copied before SetType, which measures the images and applies the
        // size. The entries are not copied here.
        FImages = combo->FImages;
        FItemHeight = combo->FItemHeight;
        SetType(combo->FType);
        ReferenceInt = combo->ReferenceInt;
        OnDropDown = combo->OnDropDown;
    }
}

// ---- simple combo box ------------------------------------------------------------------------

TQXSimpleComboBox::TQXSimpleComboBox(QWidget *parent) : QComboBox(parent)
{
    QObject::connect(this, &QComboBox::activated, [this] {
        if (OnChange)
            OnChange(this);
    });
}

void TQXSimpleComboBox::SelectItem(int32_t index)
{
    setCurrentIndex(index);
    // Qt sends activated only for a choice by the user, so OnChange is called here directly, even
    // when the index stays the same.
    if (OnChange)
        OnChange(this);
}

void TQXSimpleComboBox::hidePopup()
{
    // The handler is called before Qt hides the list.
    if (OnSelectionEnd)
        OnSelectionEnd(this);
    QComboBox::hidePopup();
}
