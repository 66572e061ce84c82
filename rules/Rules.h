// Start-up registration of the valuation rules.
#pragma once

// Registers the document model and the rules' data classes, class-registry entries and
// method variants; safe to call more than once.
void RegisterRules();
