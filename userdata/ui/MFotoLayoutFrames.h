// The photo pages of an attachment sheet, one frame per layout kind: the sheet's title, its
// picture slots where the printed page has them, each with its caption below. The slots
// convert, limit and store what is loaded into them (PhotoSlot.h); the frame keeps nothing of
// its own.
#pragma once

#include "RPMainFrame.h"

#include <vector>

class QSize;
class TQXImage;
class TQXScrollBox;
class TQXStringEdit;
struct TPhotoLayout;

class TFFotoLayoutFrame : public TQXMainFrame {
    Q_OBJECT
public:
    TFFotoLayoutFrame(QWidget *owner, int32_t kind);

    void UpdateFrame(int32_t, int32_t) override {}

    const TPhotoLayout &Layout() const { return *FLayout; }
    // Slot n (0-based) of the layout.
    TQXImage *Slot(int n) const { return Images[static_cast<std::size_t>(n)]; }
    int SlotCount() const { return static_cast<int>(Images.size()); }

    TQXStringEdit *TitleEdit;
    std::vector<TQXImage *> Images;
    std::vector<TQXStringEdit *> Captions;
    // The kind-9 page: the slots scroll; null elsewhere.
    TQXScrollBox *ScrollBox = nullptr;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    const TPhotoLayout *FLayout;
};

#define VALMERO_PHOTO_LAYOUT(Class, kind)                                                                             \
    class Class : public TFFotoLayoutFrame {                                                                            \
    public:                                                                                                            \
        explicit Class(QWidget *owner) : TFFotoLayoutFrame(owner, kind) {}                                             \
    };
VALMERO_PHOTO_LAYOUT(TFFotoLayoutOneFrame, 1)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutTwoFrame, 2)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutThreeFrame, 3)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutThree3Frame, 5)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutFourFrame, 6)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutFiveFrame, 7)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutSixFrame, 8)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutEightFrame, 9)
VALMERO_PHOTO_LAYOUT(TFFotoLayoutTextFrame, 30)
#undef VALMERO_PHOTO_LAYOUT

// What a layout's title, slots and captions take, in pixels: a frame of the layout shows all of
// it in a sheet of this size (the eight-picture page scrolls within a smaller one).
QSize FotoLayoutContentSize(const TPhotoLayout &layout);

// The frame of a photo or document page kind, created (bound to the owner's next frame data)
// and loaded; null for any other kind.
TFFotoLayoutFrame *CreateFotoLayoutFrame(QWidget *owner, int32_t kind);
