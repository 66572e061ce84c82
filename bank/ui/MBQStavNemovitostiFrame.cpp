/*
 * Lays out check boxes that are each bound to one bit of a named item, so ticking a box changes a
 * document value without the frame keeping a copy. The constructor builds three panels, then hangs
 * the exclusion handlers on the finished boxes. UpdateFrame chooses the visible panels for a
 * property group and passes on to Stack, which closes the gaps and sets the frame's height. The
 * exclusion handlers are the one place here that writes to the data object directly, followed by a
 * reload of the other boxes.
 */
#include "MBQStavNemovitostiFrame.h"

#include "BankControls.h"
#include "Cp1250.h"
#include "Findings.h"
#include "QXCheckBox.h"
#include "QXDataObject.h"
#include "QXQt.h"

#include <QLabel>

namespace {

constexpr int kStateWidth = 780;
constexpr int kStateCaption = 78;
// Box i starts at 78 + 114 * i plus the 8 pixels added by StateBox: the sixth use box covers 656
// to 766 of the 780.
constexpr int kStatePitch = 114;

QLabel *StateCaption(QWidget *parent, const char *text, int x, int y, int w = kStateCaption)
{
    // The same 8 pixel margin is added here and in StateBox, so callers give both kinds the same x
    // origin.
    return BankLabel(parent, text, x + 8, y, w);
}

TQXCheckBox *StateBox(QWidget *parent, const char *caption, const char *item, eCheckIntType type, int bit, int x,
                      int y, int w = kStatePitch - 4)
{
    return BankBitBox(parent, caption, item, type, bit, x + 8, y, w);
}

// Boxes of the same item that exclude each other: the changed one keeps its state, the others
// are cleared in the item and show it.
void Exclusive(TFBQStavNemovitostiFrame *frame, TBQStateItem kind, const std::array<TQXCheckBox *, 6> &boxes,
               std::initializer_list<int> bits)
{
    // Each handler copies the array of pointers, so the boxes must exist before this runs; a box
    // created later would stay null in the copies.
    for (int bit : bits)
        boxes[static_cast<std::size_t>(bit)]->OnChangeData = [frame, kind, boxes, bit](TQXCheckBox *box, bool,
                                                                                        bool fromLoad) {
            TQXDataObject *d = frame->GetData();
            // A load only shows stored bits and must not rewrite them.
            if (fromLoad || d == nullptr)
                return;
            // The item name comes from the box itself, so the handler works for whichever item the
            // frame was built with.
            const char *item = box->Reference.ToCharPtr();
            const uint32_t before = d->GetByte(item);
            const uint32_t after = ExcludeBQStateBits(kind, bit, before);
            if (after == before)
                return;
            d->SetByte(item, static_cast<uint8_t>(after));
            // All the other boxes reload, as the new value covers the whole byte; those whose bit
            // did not change look the same afterwards.
            for (TQXCheckBox *other : boxes)
                if (other != box)
                    other->ReloadValue();
        };
}

}  // namespace

TFBQStavNemovitostiFrame::TFBQStavNemovitostiFrame(QWidget *owner, const char *useItem, const char *surroundingsItem,
                                                   const char *connectionsItem)
    : TQXFrame(owner)
{
    setObjectName(QStringLiteral("FBQStavNemovitostiFrame"));

    UsePanel = new QWidget(this);
    UsePanel->setObjectName(QStringLiteral("UsePanel"));
    UsePanel->resize(kStateWidth, 48);
    StateCaption(UsePanel, "Využití:"_cz, 0, 0);
    // The position of a caption is the number of the stored bit, so reordering the captions would
    // change the meaning of saved documents.
    const char *uses[] = {"bydlení"_cz, "pronájem"_cz, "podnikání"_cz, "bydl. a podnik"_cz, "část. obsazen"_cz,
                          "volný objekt"_cz};
    for (int bit = 0; bit < 6; ++bit)
        UseBoxes[static_cast<std::size_t>(bit)] =
            StateBox(UsePanel, uses[bit], useItem, citByte, bit, kStateCaption + bit * kStatePitch, 0);
    StateCaption(UsePanel, "Okolí:"_cz, 0, 24);
    const char *surroundings[] = {"centrum", "kraj obce", "bytová zóna"_cz, "průmyslová zóna"_cz, "nákupní zóna"_cz,
                                  "ostatní"_cz};
    // centre and edge of the municipality are no choice here ("Poloha v obci" says it)
    for (int bit = 0; bit < 6; ++bit) {
        // Bits 0 and 1 share slot 0 with bit 2 because they are hidden below. Bit 5 gets slot 3
        // and starts at 78 + 3 * 140 = 498, before the margin.
        const int slot = bit < 2 ? 0 : bit - 2;
        SurroundingsBoxes[static_cast<std::size_t>(bit)] =
            StateBox(UsePanel, surroundings[bit], surroundingsItem, citByte, bit, kStateCaption + slot * 140, 24, 136);
    }
    // Hidden but still created: the exclusion handlers reload every entry of the array, so none
    // may be null.
    SurroundingsBoxes[0]->hide();
    SurroundingsBoxes[1]->hide();

    // Both panels bind these bits of the same item, so ticks survive a switch between panel A and
    // panel B.
    const char *connections[] = {"voda", "kanalizace", "plyn", "elektro", "telefon", "zpevněný příjezd"_cz};
    PanelA = new QWidget(this);
    PanelA->setObjectName(QStringLiteral("PanelA"));
    PanelA->resize(kStateWidth, 24);
    StateCaption(PanelA, "Přípojky:"_cz, 0, 0);
    for (int bit = 0; bit < 6; ++bit)
        ConnectionBoxesA[static_cast<std::size_t>(bit)] =
            StateBox(PanelA, connections[bit], connectionsItem, citDword, bit, kStateCaption + bit * kStatePitch, 0,
                bit == 5 ? 150 : kStatePitch - 4);

    PanelB = new QWidget(this);
    PanelB->setObjectName(QStringLiteral("PanelB"));
    PanelB->resize(kStateWidth, 44);
    StateCaption(PanelB, "Přípojky:"_cz, 0, 0);
    for (int bit = 0; bit < 5; ++bit) {
        // The first four connections have a second box in front, bound to bit 10 + bit: water uses
        // bits 0 and 10, electricity 3 and 13. The telephone has none. These high bits are why the
        // item is addressed as a double word.
        const int x = kStateCaption + bit * 130;
        if (bit < 4)
            OwnConnectionBoxes[static_cast<std::size_t>(bit)] =
                StateBox(PanelB, "/", connectionsItem, citDword, 10 + bit, x, 0, 34);
        ConnectionBoxesB[static_cast<std::size_t>(bit)] =
            StateBox(PanelB, connections[bit], connectionsItem, citDword, bit, x + 36, 0, 90);
    }
    // the access on the second line, beside the note on the public and own boxes
    StateCaption(PanelB, "Příjezd:"_cz, kStateCaption + 3 * kStatePitch, 22, 60);
    ConnectionBoxesB[5] = StateBox(PanelB, "zpevněná komunikace"_cz, connectionsItem, citDword, 5,
                                   kStateCaption + 3 * kStatePitch + 64, 22, 180);
    StateCaption(PanelB, "(veřejná / vlastní)"_cz, kStateCaption, 22, 200);

    Exclusive(this, TBQStateItem::Use, UseBoxes, {0, 1, 2, 3, 4, 5});
    // The boxes of bits 2 to 4 get no handler, so ticking one of them clears nothing.
    Exclusive(this, TBQStateItem::Surroundings, SurroundingsBoxes, {0, 1, 5});
    // Gives the frame a valid layout before its owner passes the real group.
    UpdateFrame(0, 0);
}

void TFBQStavNemovitostiFrame::UpdateFrame(int32_t group, int32_t)
{
    const TBQStatePanels panels = GetBQStatePanels(static_cast<uint32_t>(group));
    UsePanel->setVisible(panels.UsePanel);
    PanelA->setVisible(panels.PanelA);
    PanelB->setVisible(panels.PanelB);
    Stack();
}

void TFBQStavNemovitostiFrame::Stack()
{
    int y = 0;
    // isHidden tells whether the panel itself was hidden; isVisible would also be false while the
    // parent is not shown yet, as during construction. With the use panel and panel B shown, the
    // heights 48 and 44 give a frame of 96.
    for (QWidget *panel : {UsePanel, PanelA, PanelB})
        if (!panel->isHidden()) {
            panel->move(0, y);
            y += panel->height();
        }
    resize(kStateWidth, y + 4);
}
