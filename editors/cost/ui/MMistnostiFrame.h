// The room table, one component in two profiles: TFMistnostiFrame (the rooms of one floor of
// the bank cost approach, in the dialog TFMistnostiForm) and TFJednotkyFrame (the floor areas
// of a dwelling unit, with its front garden, garages and price).
#pragma once

#include "FloorSheets.h"
#include "RPForm.h"
#include "RPFrame.h"
#include "SelItems.h"

#include <functional>

class QLabel;
class TQXButton;
class TQXCheckBox;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXPanel;
class TQXPopupMenu;
class TQXSheet;
class TQXStatusBar;
class TQXStringEdit;

class TFRoomTableFrame : public TQXFrame {
    Q_OBJECT
public:
    // unit: the dwelling unit's profile; otherwise a floor's rooms.
    TFRoomTableFrame(QWidget *owner, bool unit);

    // Unit: 0 usable area, 1 and 2 counted area. Floor: 1 usable area, 2 counted area.
    void SetMode(uint8_t mode);
    uint8_t Mode() const { return FMode; }
    TRoomRules Rules() const;
    void RecalcTotals();
    void FillNameMenu(uint8_t type);
    void MenuItemClick(const TQXString &caption);
    void JednotkySheetButtonClick(int32_t row);

    std::function<void()> OnHeightChanged;
    // After the totals were written.
    std::function<void()> OnTotalsChanged;

    TQXPanel *QXPanel2, *QXPanel4;
    QLabel *QXLabel1 = nullptr, *QXLabel3;
    TQXSheet *JednotkySheet;
    TQXPopupMenu *QXPopupMenu1;
    TQXDoubleEdit *QXDoubleEdit1, *QXDoubleEdit2;
    int32_t MenuRow = -1;
    // Unit profile only.
    TQXPanel *GardenPanel = nullptr, *GaragePanel = nullptr;
    TQXStringEdit *QXStringEdit1 = nullptr;
    TQXDoubleEdit *QXDoubleEdit3 = nullptr, *QXDoubleEdit4 = nullptr, *QXDoubleEdit5 = nullptr,
                  *QXDoubleEdit10 = nullptr, *QXDoubleEdit15 = nullptr;
    TQXIntEdit *QXIntEdit13 = nullptr;

private:
    void BuildUnitPanels();
    void Relayout();

    const bool FUnit;
    uint8_t FMode;
    TSelItems FTypes;
};

class TFMistnostiFrame : public TFRoomTableFrame {
public:
    explicit TFMistnostiFrame(QWidget *owner) : TFRoomTableFrame(owner, false) {}
};

class TFJednotkyFrame : public TFRoomTableFrame {
public:
    explicit TFJednotkyFrame(QWidget *owner) : TFRoomTableFrame(owner, true) {}
};

// "Výčet místností": the rooms of the floor line that is the form's data; closes only when
// every room has an area (and a type under the usable rules).
class TFMistnostiForm : public TQXForm {
    Q_OBJECT
public:
    explicit TFMistnostiForm(QWidget *parent, uint8_t roomMode);
    void ShowAreaSums();
    bool CloseQuery() override;

    TFMistnostiFrame *FMistnostiFrame1;
    TQXButton *QXButton1;
    TQXStatusBar *QXStatusBar1;
};
