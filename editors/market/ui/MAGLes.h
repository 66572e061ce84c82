// The frames of the market methods of agricultural and forest land and of other land: the
// parcel sheet linked to the document's ownership sheets, the validation in the cadastre, the
// method's own area (coefficients, comparable parcels or a hint) and the easement and
// ownership-share sub-frames. One class does the work; each method has its named frame.
#pragma once

#include "Modules.h"
#include "ModulesFrames.h"
#include "RPMainFrame.h"

#include <QPointer>

#include <memory>
#include <vector>

class QLabel;
class TFAGCoefficientFrame;
class TFZPBremenaFrame;
class TQXButton;
class TQXComponent;
class TQXListView;
class TFAGJTCSrovPoz;
class TQXDataObject;
class TQXList;
class TQXMethod;
class TQXFrame;
class TQXPanel;
class TQXSheet;

class TAGLandMainFrame : public TQXMainFrame {
    Q_OBJECT
public:
    TAGLandMainFrame(QWidget *owner, TLandMethod method);
    ~TAGLandMainFrame() override;
    void UpdateFrame(int32_t, int32_t) override {}

    TLandMethod Method() const { return FMethod; }
    // "Ověřit v katastru nemovitostí".
    void ValidateAllClick();
    void SheetButtonClick(int32_t row, int32_t column);

    TQXPanel *QXPanel4 = nullptr, *QXPanel1 = nullptr;
    TQXSheet *QXSheet3 = nullptr;
    TQXButton *ValidateButton = nullptr; // QXButton2, QXButton4 in the JTC frame
    TFAGCoefficientFrame *IndexFrame = nullptr;
    TQXListView *QXListView1 = nullptr; // the JTC frame's comparable parcels
    TQXButton *AddButton = nullptr, *EditButton = nullptr, *RemoveButton = nullptr;
    QLabel *HintLabel = nullptr, *HintText = nullptr;
    TFZPBremenaFrame *FZPBremenaFrame1 = nullptr;
    // the ownership share, the cost editors' sub-frame; null without them
    TQXFrame *FVPodilFrame1 = nullptr;
    // The open comparable parcel window (one at a time), null when none.
    TFAGJTCSrovPoz *ParcelWindow() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // The parcel sheet's handlers.
    void ConnectSheet();
    TQXReview *Review();
    void FillComparables();
    void Relayout();
    void ParcelsChanged();
    // The comparable parcel window on a parcel: new (list: the list it joins) or of the list.
    void OpenParcelWindow(TQXDataObject *parcel, TQXList *list);

    TLandMethod FMethod;
    QWidget *FContent = nullptr;
    QWidget *FScroll = nullptr;
    std::vector<std::unique_ptr<TLandSheetChoices>> FChoices;
    QPointer<TFAGJTCSrovPoz> FParcelWindow;
};

#define LAND_FRAME(Name, Kind)                                                                                     \
    class Name : public TAGLandMainFrame {                                                                         \
    public:                                                                                                         \
        explicit Name(QWidget *owner) : TAGLandMainFrame(owner, Kind) {}                                           \
    };
LAND_FRAME(TAGJTCPorovMainFrame, TLandMethod::Jtc)
LAND_FRAME(TAGBpejPorovMainFrame, TLandMethod::Bpej)
LAND_FRAME(TAGHRREMainFrame, TLandMethod::Hrre)
LAND_FRAME(TAGTravaHRREMainFrame, TLandMethod::TravaHrre)
LAND_FRAME(TAGViniceVynosMainFrame, TLandMethod::Vinice)
LAND_FRAME(TAGChmelniceMainFrame, TLandMethod::Chmelnice)
LAND_FRAME(TAGSadMainFrame, TLandMethod::Sad)
LAND_FRAME(TAGLesMainFrame, TLandMethod::Les)
LAND_FRAME(TAGOstatniMainFrame, TLandMethod::Ostatni)
#undef LAND_FRAME

// The frame creators of the land variants, set on the variants by RegisterLandFrames.
TQXComponent *CreateAGLandFrame(TQXMethod *method, TQXComponent *owner);
void RegisterLandFrames();
