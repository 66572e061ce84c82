// The risks page of a bank document ("Rizika"): the legal, location, encumbrance and other
// risks with their comments, the overall rating, the access parcels, the windows with the
// conditions of validity of the market value and the take-over of older answers.
#pragma once

#include "RPForm.h"
#include "RPFrame.h"

#include <vector>

class QLabel;
class QPushButton;
class QToolButton;
class TQXCheckBox;
class TQXGroupBox;
class TQXRadioButton;
class TQXRichText;
class TQXSelection;
class TQXSheet;
struct TBQRiskRow;

class TFRizikaFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFRizikaFrame(QWidget *owner);

    // code: "Typ nemovitosti", constructionState: "Typ stavby".
    void UpdateFrame(int32_t code, int32_t constructionState) override;
    // Merges the template over the document and shows the text in the conditions window.
    void ShowPPTHWindow(const char *templateName);

    bool IsLand = false, IsBuilding = false, IsUnit = false, IsCommercial = false;

    TQXSelection *QXSelection2;
    TQXGroupBox *QXGroupBox1, *QXGroupBox3, *QXGroupBox4, *QXGroupBox5, *QXGroupBox6, *QXGroupBox7, *QXGroupBox9;
    TQXRadioButton *QXRadioButton1, *QXRadioButton2, *QXRadioButton4, *QXRadioButton5;
    QPushButton *PrevzitRizika;
    TQXSheet *QXSheet1;
    TQXCheckBox *QXCheckBox1, *QXCheckBox2, *QXCheckBox3, *QXCheckBox4, *QXCheckBox5, *QXCheckBox7, *QXCheckBox8,
        *QXCheckBox9, *QXCheckBox10, *QXCheckBox11, *QXCheckBox12, *QXCheckBox13, *QXCheckBox14, *QXCheckBox15,
        *QXCheckBox19, *QXCheckBox32, *QXCheckBox35, *QXCheckBox36, *QXCheckBox38, *QXCheckBox46, *QXCheckBox47,
        *QXCheckBox49;
    TQXRichText *QXRichText1, *QXRichText2, *QXRichText3, *QXRichText5;
    QLabel *QXLabel5;
    std::vector<QToolButton *> Images;  // Image1 … Image8

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void EasementChanged(bool ticked);
    void FloodChanged(bool answer);
    void TakeOver();
    void Restack();
    // Builds the row in a widget of its own; the caller stacks it.
    QWidget *AddRow(const TBQRiskRow &row);
    // The comment as tall as its text within 60 to 300 pixels; its row and those below follow.
    void FitComment(TQXRichText *text);

    std::vector<QWidget *> FRows;  // stacked from the top; hidden rows take no room
    const char *FCadastreTemplate = "PPTH KN Stavba";
};

// "Podmínky platnosti tržní hodnoty": the generated text; the selection goes to the document's
// "Zduvodneni ceny".
class TFPPTHEdit : public TQXForm {
    Q_OBJECT
public:
    TFPPTHEdit();

    TQXRichText *QXRichText1;
    QPushButton *QXButton1, *QXButton2;

    void QXButton2Click();
};

// Merges the template over the document of the window that holds from and shows the text in
// the conditions window (modal); false when there is no document or no text.
bool ShowBQConditionsWindow(QObject *from, const char *templateName);

// The page creator of key 23.
TQXComponent *CreateBQRizikaPage(TQXComponent *owner, TQXComponent *parent);
