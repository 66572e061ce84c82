// The bank document's title page: what is valued and how, the purpose, the dates, the client,
// the title photographs, how the property is registered, the contact sheet and the parts of
// the document. Its property type and construction state decide the document's page set.
#pragma once

#include "QXHooks.h"
#include "RPFrame.h"

#include <QString>

#include <functional>

class QGroupBox;
class QLabel;
class QTreeWidgetItem;
class TQXBasic;
class TQXButton;
class TQXCheckBox;
class TQXDataSeq;
class TQXDoubleEdit;
class TQXGroupBoxEx;
class TQXImage;
class TQXList;
class TQXPopupMenu;
class TQXReview;
class TQXSelection;
class TQXShape;
class TQXStringEdit;

class TFBQTitulniStranaFrame : public TQXFrame {
    Q_OBJECT
public:
    explicit TFBQTitulniStranaFrame(QWidget *owner);
    void UpdateFrame(int32_t mode, int32_t param) override;

    void QXSelection1ChangeData(bool fromLoad);
    void MetodikaSelectionChangeData(int64_t value, bool fromLoad);
    void QXCheckBox4ChangeData(bool value);
    void QXStringEdit13ChangeData(bool fromLoad);
    void QXStringEdit19ChangeData(bool fromLoad);
    void QXButton2Click();
    void UcelPopupClick(int entry);
    void QXGroupBox1ChangeData(int64_t value);
    void QXGroupBox2ChangeData();
    void ReadFromXMLButtonClick();

    // The identification file the user picks (Dialogs()); empty: cancelled.
    static QString ChooseXmlFile(QWidget *parent);

    QLabel *Image1;
    // the brand's colour band under the logo (shape colour group 1)
    TQXShape *Shape1;
    QGroupBox *HeaderGroup, *PurposeGroup, *ClientGroup, *PhotoGroup, *RegistrationGroup, *ContactGroup,
        *PartsGroup;
    QLabel *ResultFormLabel, *StateLabel, *LoanNumberLabel, *PriceLabel, *PriceUnitLabel;
    TQXSelection *QXSelection1, *QXSelection2, *MetodikaSelection, *QXSelection4;
    TQXStringEdit *QXStringEdit16, *QXStringEdit1, *QXStringEdit13, *QXStringEdit7, *QXStringEdit10;
    TQXStringEdit *QXStringEdit4, *QXStringEdit17, *QXStringEdit18, *QXStringEdit19, *QXStringEdit20;
    TQXStringEdit *QXStringEdit6, *QXStringEdit8, *QXStringEdit9;
    TQXButton *QXButton1, *QXButton2, *ReadFromXMLButton;
    TQXPopupMenu *QXPopupMenu1;
    TQXGroupBoxEx *QXGroupBox3, *QXGroupBox2, *QXGroupBox1;
    TQXCheckBox *QXCheckBox4, *QXCheckBox1, *QXCheckBox2;
    TQXDoubleEdit *QXDoubleEdit1;
    TQXImage *QXImage1, *QXImage2;
    TQXDataSeq *QXDataSeq2;

private:
    TQXReview *Review() const;
    void RebuildDocumentPages();
    void ReloadItem(const char *item);
    void FillParts(TQXDataSeq *seq, TQXList *list);
    void UpdatePart(TQXDataSeq *seq, QTreeWidgetItem *row);
    void ShowXmlCaption();
};

// The page creator of key 1.
TQXComponent *CreateBQTitulniStranaPage(TQXComponent *owner, TQXComponent *parent);
