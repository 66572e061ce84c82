// Pages that hold a rich text.
#include "QXTextPage.h"

#include "QXRichText.h"

#include <QVBoxLayout>

// The hook is a local static, built on first use, so it can be set during start-up regardless of
// initialization order.
TQXSeam<TTextEditorFrameFactory> &TextEditorFrameFactory()
{
    static TQXSeam<TTextEditorFrameFactory> hook;
    return hook;
}

TQXRichText *CreateTextEditor(QWidget *owner, QWidget *parent, const char *item, QWidget *&frame)
{
    TQXRichText *text = nullptr;
    frame = nullptr;
    // The factory must set text whenever it returns a frame, because FillTextPage uses it
    // unchecked. Returning null selects the bare rich text, which then serves as its own frame.
    if (const TTextEditorFrameFactory factory = *TextEditorFrameFactory())
        frame = factory(owner, parent, item, text);
    if (!frame) {
        text = new TQXRichText(parent, item);
        text->setObjectName(QStringLiteral("QXRichText1"));
        frame = text;
    }
    return text;
}

TQXRichText *FillTextPage(QWidget *owner, QWidget *page, const char *item, uint16_t context)
{
    QWidget *frame = nullptr;
    TQXRichText *text = CreateTextEditor(owner, page, item, frame);
    // the store's "+" shortcuts and the text-store window offer this category's texts
    text->setProperty("Context", context);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(frame);
    return text;
}
