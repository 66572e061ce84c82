// TFPorovTrhItem, "Zadání porovnatelné nemovitosti": one comparable of the comparative method,
// edited in place (every edit is written at once) in a modeless window. Its frame recomputes
// the method when it closes. The frame closes it when the comparable is deleted or the frame
// goes, so it never reaches a freed comparable or frame.
#pragma once

#include "QXHooks.h"
#include "RPForm.h"

#include <QPointer>

#include <cstdint>
#include <string>

class QLabel;
class TFPorovTrhFrame;
class TQXButton;
class TQXDoubleEdit;
class TQXImage;
class TQXPanel;
class TQXRichText;
class TQXSheet;
class TQXStringEdit;

class TFPorovTrhItem : public TQXForm {
    Q_OBJECT
public:
    explicit TFPorovTrhItem(QWidget *parent = nullptr);

    void Setup(uint32_t group, uint8_t basis, TFPorovTrhFrame *frame, bool withCoefficients);
    // Unbinds from the comparable and closes without touching it (the comparable is about to go).
    void Abandon();
    TFPorovTrhFrame *Frame() const { return FFrame.data(); }
    uint8_t Basis() const { return FBasis; }

    void QXButton2Click();  // the justification from the coefficients' reasons
    void DetailButtonClick();

    QWidget *Panel1;
    TQXPanel *QXPanel1, *QXPanel2, *QXPanel3;
    TQXStringEdit *QXStringEdit1, *QXStringEdit2, *QXStringEdit3, *QXStringEdit4, *QXStringEdit5;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2, *QXDoubleEdit3, *QXDoubleEdit4, *QXDoubleEdit5, *QXDoubleEdit6,
        *QXDoubleEdit7, *KCDoubleEdit;
    QLabel *QXLabel7, *QXLabel13, *QXLabel15, *QXLabel17, *QXLabel18, *QXLabel19, *ZastavenaLabel, *VymeraLabel,
        *OPLabel, *OPUnitLabel, *PodlaziLabel, *TypLabel, *DispoziceLabel;
    TQXSheet *QXSheet1;
    TQXRichText *QXRichText1, *QXRichText2;
    TQXImage *QXImage1;
    TQXButton *QXButton1, *QXButton2, *DetailButton;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void BindControls();
    void ConnectEvents();
    void FormClose();
    void UnitPrice(double price, double area);
    void ShowInList();

    QPointer<TFPorovTrhFrame> FFrame;
    uint8_t FBasis = 0;
    bool FAbandoned = false;
};

// The photo editor's editing of a picture panel's file item (the user-data windows hand it
// in); true when the item took the edited picture. Without one the edit command does nothing.
TQXSeam<bool (*)(TQXImage &image)> &ComparablePhotoEditor();
