// The income and comparative frames handed to their variants.
#pragma once

// Sets CreateFrame of the market income variants (plain and the bank's) and registers the land
// methods; before the bank builds its methodology.
void RegisterMarketFrames();
