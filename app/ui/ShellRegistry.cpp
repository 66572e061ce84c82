#include "ShellRegistry.h"

#include "QXDataObject.h"
#include "WPRtfStorage.h"

TShellRegistry &ShellRegistry()
{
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

bool SetTextStoreDefault(TQXDataObject &data, const char *item, uint16_t category)
{
    const auto hook = *ShellRegistry().DefaultText;
    if (hook == nullptr || item == nullptr || *item == 0)
        return false;
    const std::string rtf = hook(category);
    if (rtf.empty())
        return false;
    TWPRtfStorage text;
    text.SetRtf(rtf);
    data.SetRichText(item, &text);
    return true;
}
