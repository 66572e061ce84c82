// TQXCustomFrame: the base of every reusable panel of controls. A frame binds to its
// owner's data object, or to the sub-object its Hint names ("User2", "Opotrebeni"),
// and passes notifications to the frames it owns.
#pragma once

#include "QXComponent.h"
#include "QXDataObject.h"
#include "QXLifetime.h"
#include "QXString.h"

#include <QFrame>
#include <QPointer>

class TQXDataObject;

class TQXCustomFrame : public QFrame, public TQXComponent
{
    Q_OBJECT
  public:
    // owner: the form or frame the frame belongs to; parent: where it is shown (null: the
    // owner's FrameParent, else the owner itself).
    explicit TQXCustomFrame(QWidget *owner, QWidget *parent = nullptr);
    ~TQXCustomFrame() override;

    QPointer<QWidget> FrameParent; // parent of frames created on this frame without one
    // The owner's object or a sub-object of it; not owned. Null once it is freed: a frame (and
    // a sheet in it) that outlives its data finds none rather than freed memory.
    TQXGuard<TQXDataObject> Data;
    void *ExtraData = nullptr;
    TQXString Reference; // path of the sub-object in the owner's data
    TQXString Hint;      // design-time path; moves into Reference when the frame binds

    QWidget *Owner() const { return FOwner; }

    // Forwards to every frame this frame owns.
    virtual void Notify(QObject *sender, int32_t code, int32_t param);
    // The frame's data object, binding the frame first when it has none.
    TQXDataObject *GetData();
    void *GetParentData();
    // GetData of every control, grid and rich text the frame owns, nested frames included.
    void ReloadControls();

    // The binding step of the construction protocol.
    virtual void Loaded();
    // Runs after the frame's components were loaded (CreateFrame).
    virtual void AfterLoad() {}

  protected:
    // Binding: take the owner's pending or current data, then the Hint's sub-object.
    void BindToOwner();

  private:
    QPointer<QWidget> FOwner;
};

// Loads a form's or frame's components in creation order: every frame binds, then every
// bound control loads and raises its change event as a load.
void QXLoadComponents(QWidget *root);

// AfterLoad of the root and of every frame in it, in creation order: a main frame built
// inline in a form's constructor gets its UpdateFrame like one created at run time.
void QXAfterLoadComponents(QWidget *root);

// Moves a non-empty Hint into Reference.
void TakeHintAsReference(TQXCustomFrame *frame);

// construct -> bind -> load values -> AfterLoad (UpdateFrame of a main frame on a form).
template <class F, class... A> F *CreateFrame(QWidget *owner, A &&...args)
{
    auto *frame = new F(owner, std::forward<A>(args)...);
    QXLoadComponents(frame);
    QXAfterLoadComponents(frame);
    return frame;
}
