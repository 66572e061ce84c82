/*
 * Binds panels to data and passes calls down the tree of frames. A frame takes its data from its
 * owner, while its widget parent places it in the widget tree; the two may differ. BindToOwner
 * copies the owner's current pointers, so an owner has to be bound before its nested frames. While
 * Data is null, GetData and GetParentData run the virtual Loaded again, which lets an early frame
 * bind later.
 */
#include "RPCustomFrame.h"

#include "QXDataObject.h"
#include "QXWinControl.h"
#include "RPForm.h"

#include <QPointer>

#include <vector>

namespace
{

QWidget *FrameParentOf(QWidget *owner)
{
    if (auto *form = dynamic_cast<TQXForm *>(owner); form && form->FrameParent)
        return form->FrameParent;
    if (auto *frame = dynamic_cast<TQXCustomFrame *>(owner); frame && frame->FrameParent)
        return frame->FrameParent;
    return owner;
}

} // namespace

TQXCustomFrame::TQXCustomFrame(QWidget *owner, QWidget *parent)
    : QFrame(parent ? parent : FrameParentOf(owner)), FOwner(owner)
{
    Tag = QXTAG_FRAME;
    NavFlags = QXNAV_NAVIGABLE;
}

TQXCustomFrame::~TQXCustomFrame() = default;

void TakeHintAsReference(TQXCustomFrame *frame)
{
    if (!frame->Hint.IsEmpty()) {
        frame->Reference = frame->Hint;
        frame->Hint = TQXString();
    }
}

void QXAfterLoadComponents(QWidget *root)
{
    std::vector<QPointer<TQXCustomFrame>> frames;
    if (auto *frame = dynamic_cast<TQXCustomFrame *>(root))
        frames.emplace_back(frame);
    for (QObject *object : root->findChildren<QObject *>())
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(object))
            frames.emplace_back(frame);
    // AfterLoad is virtual and may delete frames, so dead entries are skipped; frames it creates
    // are not in this list.
    for (const QPointer<TQXCustomFrame> &frame : frames)
        if (frame)
            frame->AfterLoad();
}

void TQXCustomFrame::Notify(QObject *sender, int32_t code, int32_t param)
{
    // The search is recursive, so the owner test limits delivery to one level: with A owning B and
    // B owning C, A calls B and B calls C.
    for (QObject *object : findChildren<QObject *>())
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(object); frame && QXOwner(frame) == this)
            frame->Notify(sender, code, param);
}

TQXDataObject *TQXCustomFrame::GetData()
{
    if (!Data)
        Loaded();
    return Data;
}

void *TQXCustomFrame::GetParentData()
{
    // Data decides here too: a bound frame with a null ExtraData returns null without binding
    // again.
    if (!Data)
        Loaded();
    return ExtraData;
}

void TQXCustomFrame::ReloadControls()
{
    // a nested frame's reload may rebuild its children, which were in this list too
    const QList<QObject *> children = findChildren<QObject *>();
    std::vector<QPointer<QObject>> alive(children.begin(), children.end());
    for (const QPointer<QObject> &guard : alive) {
        QObject *object = guard.data();
        if (!object || QXOwner(object) != this)
            continue;
        if (auto *frame = dynamic_cast<TQXCustomFrame *>(object))
            frame->ReloadControls();
        else if (auto *control = dynamic_cast<TQXWinControl *>(object);
                 control && control->ControlFunction == cfNormal)
            control->ReloadValue();
    }
}

void TQXCustomFrame::Loaded()
{
    Tag = QXTAG_FRAME;
    if (FOwner && !parentWidget())
        setParent(FrameParentOf(FOwner));
}

void TQXCustomFrame::BindToOwner()
{
    TQXCustomFrame::Loaded();
    // A second run must stop here, or it would take pending data meant for another frame and look
    // up "User2" inside the User2 object.
    if (Data)
        return;
    if (auto *form = dynamic_cast<TQXForm *>(FOwner.data())) {
        Data = form->TakeNextFrameData();
        if (!Data)
            Data = form->Data;
        ExtraData = form->TakeNextFrameExtraData();
    } else if (auto *frame = dynamic_cast<TQXCustomFrame *>(FOwner.data())) {
        Data = frame->Data;
        ExtraData = frame->ExtraData;
    }
    if (!Data)
        return; // binds later, when somebody asks for its data
    TakeHintAsReference(this);
    // A path that finds nothing leaves the frame on its owner's object.
    if (!Reference.IsEmpty())
        if (TQXDataObject *sub = Data->GetDataObject(Reference.ToCharPtr()))
            Data = sub;
}
