/*
 * Holds the one table of feature hooks and answers a frame's questions about its surroundings: its
 * method, document, decree, valuation year and page window. The answers are found by climbing from
 * the frame through its parents, asking the registered features and the document and object
 * windows on the way. They are handed to FrameContext during static initialization, so frames
 * reach them without knowing the shell.
 */
#include "ShellRegistry.h"

#include "Cp1250.h"
#include "FrameContext.h"
#include "FrameKit.h"
#include "MObjekt.h"
#include "MPosudek.h"
#include "Posudek.h"
#include "QXDataObject.h"
#include "RPForm.h"
#include "ShellHelpers.h"
#include "Vyhlaska.h"
#include "WPRtfStorage.h"

TShellRegistry &ShellRegistry()
{
    // Built on first use, so code running before main can reach the table whatever the order of
    // static initialization.
    static TShellRegistry registry;
    return registry;
}

TQXMethod *ShownMethod(QWidget *window)
{
    if (window == nullptr)
        return nullptr;
    for (TShownMethodProc shown : *ShellRegistry().ShownMethods)
        if (TQXMethod *method = shown(window))
            return method;
    return nullptr;
}

namespace {

TQXMethod *ShellHostMethod(QWidget *frame)
{
    // The nearest window wins. An object window ends the search even if its method is null.
    for (QWidget *w = frame; w; w = w->parentWidget()) {
        if (auto *objekt = dynamic_cast<TFObjekt *>(w))
            return objekt->GetMethod();
        if (TQXMethod *method = ShownMethod(w))
            return method;
    }
    return nullptr;
}

TQXReview *ShellOwnerReview(const QObject *control)
{
    // a feature's window that edits one object of a document names the document itself
    for (const QObject *c = control; c; c = c->parent())
        if (c->isWidgetType())
            for (TShownReviewProc shown : *ShellRegistry().ShownReviews)
                if (TQXReview *review = shown(static_cast<QWidget *>(const_cast<QObject *>(c))))
                    return review;
    // The second walk differs from the first: at a form it continues with OwnerForm, not the
    // parent.
    const QObject *c = control;
    while (c) {
        if (auto *posudek = dynamic_cast<const TFPosudek *>(c))
            return posudek->Review();
        if (auto *form = dynamic_cast<const TQXForm *>(c)) {
            // a dialog leads back to the window that was active when it was made
            if (auto *objekt = dynamic_cast<const TFObjekt *>(c); objekt && objekt->Object())
                return objekt->Object()->Review;
            // A form that owns itself is the end of the chain; without this test the loop would
            // never finish.
            if (form->OwnerForm == form)
                return nullptr;
            c = form->OwnerForm.data();
            continue;
        }
        c = c->parent();
    }
    return nullptr;
}

uint8_t ShellDecree(QWidget *frame)
{
    if (TQXMethod *method = ShellHostMethod(frame))
        return GetVyhlaskaOfMethod(method);
    // Only the low byte counts: a FrameParam of 0x0103 gives decree 3.
    if (TQXForm *form = OwnerForm(frame); form && form->FrameParam != 0)
        return static_cast<uint8_t>(form->FrameParam & 0xFF);
    return GetVyhlaskaOfControl(dynamic_cast<TQXComponent *>(frame));
}

int ShellValuationYear(const TQXReview *review)
{
    // reading an item takes a non-const document
    auto *r = const_cast<TQXReview *>(review);
    return ValuationYearOf(r ? r->Data.GetString("Datum započtení"_cz) : TQXString());
}

TQXReview *ShellPageReview(QWidget *frame)
{
    auto *window = dynamic_cast<TFPosudek *>(GetOwnerForm(frame));
    return window ? window->Review() : nullptr;
}

void ShellRebuildPages(QWidget *frame)
{
    if (auto *window = dynamic_cast<TFPosudek *>(GetOwnerForm(frame)))
        window->RebuildPages(false);
}

// Filled before main, so every test's hook guard keeps it as the program has it.
[[maybe_unused]] const bool kFrameContextFilled = [] {
    // The order of the functions must match the order of TFrameContext's members.
    FrameContext().Set(TFrameContext{ShellHostMethod, ShellOwnerReview, ShellDecree, ShellValuationYear,
                                     ShellPageReview, ShellRebuildPages});
    return true;
}();

}  // namespace

bool SetTextStoreDefault(TQXDataObject &data, const char *item, uint16_t category)
{
    const auto hook = *ShellRegistry().DefaultText;
    if (hook == nullptr || item == nullptr || *item == 0)
        return false;
    // Fetched before data is touched, so an empty text leaves the item unchanged.
    const std::string rtf = hook(category);
    if (rtf.empty())
        return false;
    TWPRtfStorage text;
    text.SetRtf(rtf);
    data.SetRichText(item, &text);
    return true;
}
