/*
 * Builds seven boxes of coefficient choices and places them in one or two columns. The shared
 * constructor takes captions, texts and bounds from the coefficient table, binds each box's
 * widgets to element g of K_Idx, K_Str and K_Dbl, and keeps their pointers in parallel arrays
 * indexed by g. Arrange then positions the boxes and sizes the frame to fit them, again whenever
 * the column count is set, so an embedder can read the new height at once. The two derived frames
 * differ in the table column they choose and in their object name.
 */
#include "MAGIndexFrame.h"

#include "CoefficientOptions.h"
#include "FrameKit.h"
#include "Cp1250.h"
#include "QXDoubleEdit.h"
#include "QXGroupBox.h"
#include "QXQt.h"
#include "QXStringEdit.h"

#include <algorithm>
#include <string>

namespace {

constexpr int kGroupWidth = 420;
constexpr int kRowHeight = 20;
constexpr int kGap = 6;

// Must agree with the row positions in the constructor. With four options the height is 22 + 4 *
// 20 + 28 = 130; the own-value row then starts at y = 20 + 80 + 2 = 102 and ends at 122, leaving 8
// pixels below it.
int GroupHeight(const TCoefficientGroup &g)
{
    return 22 + static_cast<int>(g.OptionCount) * kRowHeight + 28;
}

}  // namespace

TFAGCoefficientFrame::TFAGCoefficientFrame(QWidget *owner, bool comparable) : TQXFrame(owner)
{
    for (size_t g = 0; g < kCoefficientGroups; ++g) {
        const TCoefficientGroup &info = CoefficientGroup(g);
        const std::string element = ".#" + std::to_string(g);
        auto *box = new TQXGroupBox(this, ("K_Idx" + element).c_str());
        box->setObjectName(QStringLiteral("QXGroupBox%1").arg(g + 1));
        box->setTitle(ToQString(comparable ? info.ComparableCaption : info.GeneralCaption));
        box->resize(kGroupWidth, GroupHeight(info));
        int y = 20;
        for (size_t o = 0; o < info.OptionCount; ++o, y += kRowHeight) {
            const TCoefficientOption &option = info.Options[o];
            auto *radio = new TQXRadioButton(box, option.Index);
            radio->setObjectName(QStringLiteral("RadioButton%1_%2").arg(g + 1).arg(o + 1));
            radio->setText(ToQString(option.Text));
            radio->setGeometry(10, y, 340, kRowHeight);
            FrameLabel(box, comparable ? option.Comparable : option.General, 360, y + 2, 40);
        }
        auto *own = new TQXRadioButton(box, kOwnCoefficient);
        own->setObjectName(QStringLiteral("OwnButton%1").arg(g + 1));
        own->setText(ToQString("vlastní:"_cz));
        own->setGeometry(10, y + 2, 70, kRowHeight);
        auto *text = new TQXStringEdit(box, ("K_Str" + element).c_str());
        text->setObjectName(QStringLiteral("OwnText%1").arg(g + 1));
        text->setGeometry(82, y + 2, 264, kRowHeight);
        auto *value = new TQXDoubleEdit(box, ("K_Dbl" + element).c_str());
        value->setObjectName(QStringLiteral("OwnValue%1").arg(g + 1));
        value->DecimalPlaces = 2;
        value->MinValue = comparable ? info.ComparableMin : info.GeneralMin;
        value->MaxValue = comparable ? info.ComparableMax : info.GeneralMax;
        value->setGeometry(352, y + 2, 58, kRowHeight);
        Groups[g] = box;
        OwnButtons[g] = own;
        OwnTexts[g] = text;
        OwnValues[g] = value;
    }
    // Needs the Groups array complete, since Arrange dereferences all seven pointers.
    Arrange();
}

void TFAGCoefficientFrame::SetTwoColumns(bool two)
{
    FTwoColumns = two;
    Arrange();
}

void TFAGCoefficientFrame::SetMarketCorrectionMax(double max)
{
    OwnValues[6]->MaxValue = max;
}

void TFAGCoefficientFrame::Arrange()
{
    int width = kGroupWidth, height = 0;
    if (FTwoColumns) {
        // B, C, D left; G, E, F right; H below both
        int left = 0, right = 0;
        for (size_t g : {0, 1, 2}) {
            Groups[g]->move(0, left);
            left += Groups[g]->height() + kGap;
        }
        for (size_t g : {5, 3, 4}) {
            Groups[g]->move(kGroupWidth + kGap, right);
            right += Groups[g]->height() + kGap;
        }
        height = std::max(left, right);
        // Both column heights still include a trailing gap, which separates H from the taller one:
        // columns ending at 400 and 350 give 406 and 356, so H goes to y = 406.
        Groups[6]->move(0, height);
        height += Groups[6]->height();
        width = 2 * kGroupWidth + kGap;
    } else {
        for (TQXGroupBox *box : Groups) {
            box->move(0, height);
            height += box->height() + kGap;
        }
        height -= kGap;
    }
    // The minimum changes first because Qt keeps resize from going below it: after a switch from
    // one tall column to two, the old minimum would hold the frame at its former height.
    setMinimumSize(width, height);
    resize(width, height);
}

TFAGIndexFrame::TFAGIndexFrame(QWidget *owner) : TFAGCoefficientFrame(owner, false)
{
    setObjectName(QStringLiteral("FAGIndexFrame"));
}

TFAGJTCIndexFrame::TFAGJTCIndexFrame(QWidget *owner) : TFAGCoefficientFrame(owner, true)
{
    setObjectName(QStringLiteral("FAGJTCIndexFrame"));
}
