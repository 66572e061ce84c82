// The bank's assessment of the budget and of the building regime.
#include "MAditional2Frame.h"

#include "Cp1250.h"
#include "FrameKit.h"
#include "KindFrameLayout.h"
#include "QXCheckBox.h"
#include "QXComDef.h"
#include "QXContainers.h"
#include "QXDoubleEdit.h"
#include "QXQt.h"
#include "QXRichText.h"
#include "QXSelection.h"

#include <QTextDocument>

#include <algorithm>

namespace {

// Builds two stacked panels, one for the budget and one for the building regime, and keeps their
// heights in step with the opinion texts inside them. The constructor creates the controls;
// UpdateFrame then chooses by valuation mode which parts are visible, and the check box shows or
// hides the budget fields. Each of these paths ends in Fit, as does each change of an opinion
// text. Fit sizes the texts first, then the panels around them, then the frame, so visibility has
// to be settled before it runs. These two constants bound the height of an opinion in pixels.
constexpr int kOpinionMin = 44, kOpinionMax = 240;

TQXSelection *Choice(QWidget *parent, const char *name, const char *reference, const TSelItems &items, int x, int y)
{
    auto *s = new TQXSelection(parent, reference);
    s->setObjectName(QString::fromLatin1(name));
    s->IntType = itDWord;
    s->setGeometry(x, y, 300, 20);
    // The handler holds a reference to the items, not a copy, so they must live as long as the
    // control can call it. The constructor therefore passes members of the frame, not temporaries.
    s->OnSetParams = [&items](TQXSelection *self) { self->SetParams(items.Data()); };
    s->SetParams(items.Data());
    return s;
}

}  // namespace

TFAditional2Frame::TFAditional2Frame(QWidget *owner)
    : TQXFrame(owner), FWays(BudgetSelItems("ZpusobProvedeni")), FRelevance(BudgetSelItems("RelevantnostRozpoctu")),
      FRegimes(BudgetSelItems("StavebniRad"))
{
    setObjectName(QStringLiteral("FAditional2Frame1"));
    Hint = "AdditionalBQ";
    resize(780, 150);
    constexpr int x = 260;
    QXPanel5 = FramePanel(this, "QXPanel5", 0, 780, 100);
    QXCheckBox2 = new TQXCheckBox(QXPanel5, "IsRozpocet");
    QXCheckBox2->setObjectName(QStringLiteral("QXCheckBox2"));
    QXCheckBox2->setText(ToQString("Současný stav nemovitosti neumožňuje užívání"_cz));
    QXCheckBox2->setGeometry(8, 2, 400, 20);
    QXCheckBox2->OnChangeData = [this](TQXCheckBox *, bool value, bool) { QXCheckBox2ChangeData(value); };
    // The heading lies where the check box is, so it starts hidden until UpdateFrame decides on
    // both.
    QXLabel5 = FrameLabel(QXPanel5, "Posouzení nákladů a harmonogramu stavby:"_cz, 8, 4, 0, true);
    QXLabel5->setObjectName(QStringLiteral("QXLabel5"));
    QXLabel5->hide();
    QLabel *budget = FrameLabel(QXPanel5, "Rozpočet stavby:"_cz, 24, 28);
    QXDoubleEdit3 = new TQXDoubleEdit(QXPanel5, "Rozpocet");
    QXDoubleEdit3->setObjectName(QStringLiteral("QXDoubleEdit3"));
    QXDoubleEdit3->DecimalPlaces = 2;
    QXDoubleEdit3->setGeometry(x, 26, 120, 20);
    QLabel *currency = FrameLabel(QXPanel5, "Kč"_cz, x + 124, 28);
    QLabel *way = FrameLabel(QXPanel5, "Způsob provedení výstavby:"_cz, 24, 52);
    QXSelection9 = Choice(QXPanel5, "QXSelection9", "ZpusobProvedeni", FWays, x, 50);
    QLabel *relevance = FrameLabel(QXPanel5, "Relevantnost rozpočtu:"_cz, 24, 76);
    QXSelection10 = Choice(QXPanel5, "QXSelection10", "RelevantnostRozpoctu", FRelevance, x, 74);
    QLabel *opinion = FrameLabel(QXPanel5, "Stanovisko k rozpočtu a harmonogramu:"_cz, 24, 100);
    QXRichText2 = Opinion(QXPanel5, "QXRichText2", "Zduvodneni", 118);
    // Holds the labels as well as the inputs: a control added below the box but left out of this
    // list would stay visible when the others are hidden.
    BudgetFields = {budget, QXDoubleEdit3, currency, way, QXSelection9, relevance, QXSelection10, opinion, QXRichText2};

    QXPanel1 = FramePanel(this, "QXPanel1", 122, 780, 76);
    FrameLabel(QXPanel1, "Posouzení režimu výstavby dle stavebního zákona"_cz, 8, 4, 0, true);
    FrameLabel(QXPanel1, "Stavební práce budou dle stavebního řádu prováděny:"_cz, 24, 28);
    QXSelection1 = Choice(QXPanel1, "QXSelection1", "StavebniRad", FRegimes, 360, 26);
    FrameLabel(QXPanel1, "Stanovisko odhadce k režimu provádění stavebních prací dle stavebního řádu (Stavební zákon):"_cz,
              24, 52);
    QXRichText1 = Opinion(QXPanel1, "QXRichText1", "Stanovisko", 70);
    Fit();
}

TQXRichText *TFAditional2Frame::Opinion(TQXPanel *panel, const char *name, const char *reference, int y)
{
    auto *text = new TQXRichText(panel, reference);
    text->setObjectName(QString::fromLatin1(name));
    text->Text().SetDefaultFont("Arial", 9);
    // A permanent scroll bar keeps the text width constant, so lines do not wrap differently as
    // the text grows, and text beyond the maximum height can still be reached.
    text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text->setGeometry(24, y, 740, kOpinionMin);
    // the control grows with its text, the panels below move with it
    connect(text, &QTextEdit::textChanged, this, [this] { Fit(); });
    return text;
}

void TFAditional2Frame::Fit()
{
    for (TQXRichText *text : {QXRichText2, QXRichText1}) {
        // Both pointers are null until their controls exist, so an early call skips them.
        if (!text)
            continue;
        // A document 100 high with a frame of 1 needs 106. A result of 26 is raised to 44 and one
        // of 306 is cut to 240.
        const int content = static_cast<int>(text->document()->size().height()) + 2 * text->frameWidth() + 4;
        text->resize(text->width(), std::clamp(content, kOpinionMin, kOpinionMax));
        // Relies on Opinion having made the text a direct child of its panel.
        auto *panel = static_cast<QWidget *>(text->parent());
        // the budget fields hidden, the box or the heading alone remains
        const int bottom = text->isHidden() && panel == QXPanel5 ? 26 : text->y() + text->height() + 6;
        // A budget opinion at y 118 with height 44 gives a panel height of 168. The test uses
        // isHidden, the control's own flag, because isVisible would also be false while the window
        // is not yet shown.
        panel->resize(panel->width(), bottom);
    }
    resize(width(), StackPanels({QXPanel5, QXPanel1}, 0));
}

void TFAditional2Frame::QXCheckBox2ChangeData(bool value)
{
    // The state of the box itself counts too, since a box hidden by the mode cannot be ticked by
    // the user.
    const bool shown = BudgetFieldsShown(value, QXCheckBox2->isHidden());
    for (QWidget *w : BudgetFields)
        w->setVisible(shown);
    // Must follow the loop, as the panel height depends on whether the budget opinion is hidden.
    Fit();
}

void TFAditional2Frame::UpdateFrame(int32_t mode, int32_t)
{
    const TBudgetLayout b = BudgetLayout(mode);
    // For a mode the layout does not know, visibility set earlier stays as it is; Keep does the
    // same for the budget panel alone.
    if (b.Known) {
        QXCheckBox2->setVisible(b.CheckBox);
        QXLabel5->setVisible(b.Heading);
        QXPanel1->setVisible(b.RegimePanel);
        if (b.Sheet != TShow::Keep)
            QXPanel5->setVisible(b.Sheet == TShow::Show);
    }
    // Comes after the visibility of the box is set, because QXCheckBox2ChangeData reads it to
    // decide on the budget fields.
    QXCheckBox2->ChangeData(false);
    Fit();
}
