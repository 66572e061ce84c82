#include "ShellRegistry.h"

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
