// The extensions and superstructures of a building ("Pristavba"): the list with its check box
// and the dialog of one extension.
#pragma once

#include "RPForm.h"
#include "RPFrame.h"

#include <functional>

class QLabel;
class TFOpotrebeniFrame;
class TQXCheckBox;
class TQXRichText;
class TQXPanel;
class TQXSheet;
class TQXStringEdit;

class TFPristavbyFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFPristavbyFrame(QWidget *owner);

    void QXCheckBox1ChangeData(bool ticked);
    void QXSheet1ButtonClick(int32_t row);
    // Opens an extension for editing; a test may replace the modal dialog.
    std::function<void(TQXDataObject *extension, uint8_t decree)> OpenExtension;
    std::function<void()> OnHeightChanged;
    // The text-store category the extensions' descriptions offer: the building's own.
    uint16_t TextContext = 0;

    TQXCheckBox *QXCheckBox1;
    TQXSheet *QXSheet1;

private:
    void Edit(TQXDataObject *extension);
    void NotifyFloors(int32_t code, int32_t param);
    void Relayout();
};

// "Přístavby a nástavby": name, wear and description of one extension, edited in place.
class TFPristavbaItem : public TQXForm {
    Q_OBJECT
public:
    explicit TFPristavbaItem(QWidget *parent);
    void SetVyhlaska(uint8_t decree);

    uint8_t Vyhlaska = 16;
    TQXStringEdit *QXStringEdit1;
    TFOpotrebeniFrame *FOpotrebeniFrame1;
    TQXRichText *QXRichText1;

private:
    static constexpr int kPopisHeight = 120;
    void Relayout();
    QLabel *PopisLabel = nullptr;
};
