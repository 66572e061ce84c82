// The findings page of a bank document ("Místopis"): the state and construction of the
// building, floor and unit counts, the land, the use, surroundings and connections in the
// current and the future state, the location, the situation and building descriptions and
// the risk findings. Which panels show follows the property type and the construction state.
#pragma once

#include "Findings.h"
#include "RPFrame.h"

#include <array>
#include <vector>

class QLabel;
class TFBQStavNemovitostiFrame;
class TQXCheckBox;
class TQXGroupBoxEx;
class TQXIntEdit;
class TQXRichText;
class TQXSelection;
class TQXStringEdit;
struct TBQFindingsRisk;

// A panel of the page that the layout places: its widget and its rows, stacked from the top.
struct TBQPanel {
    QWidget *Widget = nullptr;
    std::vector<QWidget *> Rows;
};

class TFBQNalez : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQNalez(QWidget *owner);

    // T: "Typ nemovitosti", S: "Typ stavby".
    void UpdateFrame(int32_t propertyType, int32_t constructionState) override;

    QWidget *Part(TBQFindingsPart part) const { return Parts[static_cast<std::size_t>(part)]; }

    QLabel *CompletionCaption, *PropertyLocationCaption, *Description2Caption, *BuildingsHeader, *TrendPicture;
    QWidget *StateGroup;
    TQXStringEdit *ChangeYearEdit, *ReconstructionYearEdit;
    TQXSelection *QXSelection1, *QXSelection2, *QXSelection3, *QXSelection4, *QXSelection5, *QXSelection6,
        *QXSelection7;
    // "Rekonstrukce" and "Rekonstrukce J" by bit
    std::vector<TQXCheckBox *> Reconstruction, UnitReconstruction;
    TFBQStavNemovitostiFrame *CurrentState, *FutureState;
    std::vector<TQXRichText *> RichTexts;
    // per risk panel: its check box and what it shows
    struct TRisk {
        TBQFindingsPart Part;
        TQXCheckBox *Check = nullptr;
        std::vector<QWidget *> Shows;
    };
    std::vector<TRisk> Risks;

private:
    void ReconstructionChanged(std::vector<TQXCheckBox *> &boxes, const char *item, int bit, bool checked,
                               bool fromLoad);
    void Restack();
    // A risk panel: its rows stacked, the text and what follows shown by its box.
    void AddRisk(const TBQFindingsRisk &risk);

    std::array<QWidget *, static_cast<std::size_t>(TBQFindingsPart::Count)> Parts{};
    // the containers whose rows are stacked, inner ones first
    std::vector<TBQPanel> Stacks;
    std::vector<TBQFindingsPart> StateOrder;
    // the page's panels from the top (the state group first)
    std::vector<QWidget *> PageOrder;
    QWidget *StateHeader;
};

// The page creator of key 3.
TQXComponent *CreateBQNalezPage(TQXComponent *owner, TQXComponent *parent);
