// The state of a property as check boxes: its use, its surroundings and its utility
// connections with the access. The findings page holds two, for the current and the future
// state, each bound to its own three items; the connections show as the plain panel A or, for
// houses and commercial property, as panel B with public or own connections.
#pragma once

#include "RPFrame.h"

#include <array>

class QLabel;
class TQXCheckBox;

class TFBQStavNemovitostiFrame : public TQXFrame {
    Q_OBJECT
public:
    // useItem ("Druh vyuziti"), surroundingsItem ("Druh polohy"), connectionsItem ("Druh pripojky")
    TFBQStavNemovitostiFrame(QWidget *owner, const char *useItem, const char *surroundingsItem,
                             const char *connectionsItem);

    // group: the property-type group; the second argument is not used.
    void UpdateFrame(int32_t group, int32_t param) override;

    QWidget *UsePanel, *PanelA, *PanelB;
    // by bit: the use boxes (0-5), the surroundings boxes (0-5)
    std::array<TQXCheckBox *, 6> UseBoxes{}, SurroundingsBoxes{};
    // panel A by bit (0-5); panel B by bit (0-5) and the public/own boxes (bits 10-13)
    std::array<TQXCheckBox *, 6> ConnectionBoxesA{}, ConnectionBoxesB{};
    std::array<TQXCheckBox *, 4> OwnConnectionBoxes{};

private:
    void Stack();
};
