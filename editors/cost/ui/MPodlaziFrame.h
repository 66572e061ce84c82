// The floors of a building and the volume lines derived from them, one component in two
// profiles: TFPodlaziFrame (decree floors: unit quantities, each line assignable to an
// extension) and TFPodlaziFrameVecna (bank floors: usable or counted area, room lists and the
// building totals of "AdditionalBQ"). Both work on their host's data object.
#pragma once

#include "RPFrame.h"
#include "SelItems.h"

#include <QPixmap>

#include <functional>
#include <vector>

class QLabel;
class TQXButton;
class TQXDoubleEdit;
class TQXIntEdit;
class TQXList;
class TQXPanel;
class TQXSheet;

class TFFloorSheetFrame : public TQXFrame {
    Q_OBJECT
public:
    // bank: the bank profile (totals, rooms); otherwise the decree profile (extensions column).
    TFFloorSheetFrame(QWidget *owner, bool bank);

    // Bank profile: 1 usable area with shares, 3 counted area from the rooms.
    void SetMode(uint8_t mode);
    uint8_t Mode() const { return FMode; }
    // Bank profile: the "AdditionalBQ" totals from the lists (nothing in the decree profile).
    void RecalcTotals();
    // 2: extensions changed; 3: extension param deleted.
    void Notify(QObject *sender, int32_t code, int32_t param) override;

    void QXSheet1ButtonClick(int32_t row, const TQXString &role);
    void QXSheet2ButtonClick(int32_t row, const TQXString &role);
    void QXButton3Click();
    // The room list of a floor line (bank profile); a test may replace the modal dialog.
    std::function<void(TQXDataObject *floor, uint8_t roomMode)> OpenRooms;

    // Told after the frame changed its height, so the host can stack its panels again.
    std::function<void()> OnHeightChanged;

    TQXPanel *QXPanel5, *QXPanel3, *QXPanel1, *QXPanel2 = nullptr, *QXPanel4 = nullptr, *QXPanel6 = nullptr;
    TQXSheet *QXSheet1, *QXSheet2;
    TQXButton *QXButton3;
    QLabel *QXLabel4 = nullptr;
    TQXDoubleEdit *QXDoubleEdit1 = nullptr, *QXDoubleEdit2 = nullptr, *QXDoubleEdit4 = nullptr,
                  *QXDoubleEdit5 = nullptr, *QXDoubleEdit6 = nullptr, *QXDoubleEdit7 = nullptr,
                  *QXDoubleEdit8 = nullptr;
    TQXIntEdit *QXIntEdit4 = nullptr, *QXIntEdit5 = nullptr;

private:
    void WireSheet(TQXSheet *sheet, const char *list);
    void SheetButton(TQXSheet *sheet, const char *list, int32_t row, const TQXString &role);
    void Relayout();
    void AfterChange();
    TQXList *List(const char *name);

    const bool FBank;
    uint8_t FMode = 1;
    TSelItems FExtensionItems;
    std::vector<QPixmap> FImages;
};

class TFPodlaziFrame : public TFFloorSheetFrame {
public:
    explicit TFPodlaziFrame(QWidget *owner) : TFFloorSheetFrame(owner, false) {}
};

class TFPodlaziFrameVecna : public TFFloorSheetFrame {
public:
    explicit TFPodlaziFrameVecna(QWidget *owner) : TFFloorSheetFrame(owner, true) {}
};

// The icons of the floor types (0 above ground, 1 attic, 2 underground) and of splitting (3).
std::vector<QPixmap> FloorTypeIcons();
