// Typing into a data-bound rich-text control of a cost frame, as the tests of the frames do it.
#pragma once

#include "QXDataObject.h"
#include "QXRichText.h"
#include "QXRichTextStore.h"
#include "WPRtfStorage.h"

#include <QTest>

#include <string>

// Types into a rich-text control and stores what it shows; returns the stored RTF.
inline std::string TypeAndStore(TQXRichText *rich, TQXDataObject *object, const char *item, const QString &text)
{
    RegisterWPRichText();
    rich->setFocus();
    QTest::keyClicks(rich, text);
    rich->SetData(nullptr, sopUser);
    TQXRichTextStore *store = object ? object->GetRichText(item) : nullptr;
    return store ? store->GetRtf() : std::string();
}
